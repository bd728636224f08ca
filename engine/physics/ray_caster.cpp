#include "engine/physics/ray_caster.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/broadphase_groups.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

const PhysicsRecord* RecordOf(const btCollisionObject* o) {
  return static_cast<const PhysicsRecord*>(o->getUserPointer());
}

uint32_t LayerBit(const Collider& c) {
  const int layer = c.gameObject().layer;
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

uint32_t BodyLayers(const PhysicsRecord& r) {
  uint32_t layers = 0;
  for (const Collider* c : r.colliders)
    if (c) layers |= LayerBit(*c);
  return layers;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool triggers, const PhysicsRecord* skip,
              bool noDynamic, uint32_t rayId)
      : ClosestRayResultCallback(from, to),
        mask(layerMask),
        hitTriggers(triggers),
        ignore(skip),
        skipDynamic(noDynamic),
        ray(rayId) {
    m_collisionFilterGroup = kEverything;
    m_collisionFilterMask = kEverything;
    // The default ray test against boxes is off by millimetres on big shapes; a spring feels that as noise.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r || r == ignore) return false;
    switch (r->kind) {
      case PhysicsRecord::Kind::Static:
        if (static_cast<const StaticRecord*>(r)->gridRay == ray) return false;
        if (!(LayerBit(*r->colliders[0]) & mask)) return false;
        break;
      case PhysicsRecord::Kind::Trigger:
        if (!hitTriggers || !(LayerBit(*r->colliders[0]) & mask)) return false;
        if (skipDynamic && r->attachedBody() && !r->attachedBody()->isKinematic()) return false;
        break;
      case PhysicsRecord::Kind::Body: {
        if (skipDynamic && r->dynamic()) return false;
        // A body none of whose colliders the ray may hit (a hover car's rays and its own hull) costs no shape
        // test.
        if (!(BodyLayers(*r) & mask)) return false;
        break;
      }
      case PhysicsRecord::Kind::StaticGroup:
        break;
    }
    return ClosestRayResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const PhysicsRecord* r = RecordOf(result.m_collisionObject);
    const auto* info = result.m_localShapeInfo;
    Collider* c = r->ColliderAt(info ? info->m_shapePart : -1, info ? info->m_triangleIndex : -1);
    if (!c || !(LayerBit(*c) & mask)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  uint32_t mask;
  bool hitTriggers;
  const PhysicsRecord* ignore;
  bool skipDynamic;
  uint32_t ray;  // the records whose grid answered this ray have it as their gridRay
  Collider* collider = nullptr;
};

// The nearest triangle hit over the grids of several static meshes.
struct GridRay : btTriangleRaycastCallback {
  GridRay() : btTriangleRaycastCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
  void Cast(const StaticRecord& r, const btVector3& localFrom, const btVector3& localTo) {
    m_from = localFrom;
    m_to = localTo;
    m_hitFraction = fraction;
    basis = r.bt->getWorldTransform().getBasis();
    current = r.colliders[0];
    r.grid->ForEachAlong(Cr(localFrom), Cr(localTo),
                         [&](int index, const Vector3& a, const Vector3& b, const Vector3& c) {
                           btVector3 triangle[3] = {Bt(a), Bt(b), Bt(c)};
                           processTriangle(triangle, 0, index);
                         });
  }
  btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int) override {
    fraction = hitFraction;
    normal = basis * hitNormalLocal;
    collider = current;
    return hitFraction;
  }
  float fraction = 1;
  btVector3 normal{0, 1, 0};
  Collider* collider = nullptr;
  btMatrix3x3 basis;
  Collider* current = nullptr;
};

}  // namespace

// Bullet's walk visits only the broadphase leaves whose boxes the ray crosses (the world's broadphase is a
// btDbvtBroadphase), so when the ray's box meets none of them, bar those the walk would turn away unasked
// (as RayCallback::needsCollision: the ray's own body, the meshes whose grid answered, layers masked out,
// triggers the ray passes through, moving bodies under a ground ray), it finds nothing.
// The slack covers the walk's rounding; past a few dozen objects the walk's tree is the cheaper test.
bool RayCaster::OthersNear(const btVector3& from, const btVector3& to, float reach, uint32_t layerMask,
                           bool hitTriggers, const PhysicsRecord* ignore, bool skipDynamic) const {
  const btCollisionObjectArray& objects = world_.bullet().getCollisionObjectArray();
  constexpr int kMostScanned = 48;
  if (objects.size() > kMostScanned) return true;
  const float slack = 0.01f + 1e-4f * reach;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  lo -= btVector3(slack, slack, slack);
  hi += btVector3(slack, slack, slack);
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const PhysicsRecord* r = RecordOf(o);
    if (!r || r == ignore) continue;
    if (r->kind == PhysicsRecord::Kind::Static && static_cast<const StaticRecord*>(r)->gridRay == rayCount_) continue;
    if (r->kind == PhysicsRecord::Kind::Trigger && !hitTriggers) continue;
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return true;
    const btVector3& mins = proxy->leaf->volume.Mins();
    const btVector3& maxs = proxy->leaf->volume.Maxs();
    if (lo.x() > maxs.x() || hi.x() < mins.x() || lo.y() > maxs.y() || hi.y() < mins.y() || lo.z() > maxs.z() ||
        hi.z() < mins.z())
      continue;
    // Near: would the walk turn it away?
    switch (r->kind) {
      case PhysicsRecord::Kind::Static:
        if (!(LayerBit(*r->colliders[0]) & layerMask)) continue;
        break;
      case PhysicsRecord::Kind::Trigger:
        if (!(LayerBit(*r->colliders[0]) & layerMask)) continue;
        if (skipDynamic && r->attachedBody() && !r->attachedBody()->isKinematic()) continue;
        break;
      case PhysicsRecord::Kind::Body:
        if (skipDynamic && r->dynamic()) continue;
        if (!(BodyLayers(*r) & layerMask)) continue;  // a hover car's own hull
        break;
      case PhysicsRecord::Kind::StaticGroup:
        break;
    }
    return true;
  }
  return false;
}

void RayCaster::AddGrid(StaticRecord& r) {
  if (!r.grid || r.gridSlot >= 0) return;
  r.gridSlot = static_cast<int>(grids_.size());
  grids_.push_back(&r);
}

void RayCaster::RemoveGrid(StaticRecord& r) {
  if (r.gridSlot < 0) return;
  const size_t i = static_cast<size_t>(r.gridSlot);
  grids_[i] = grids_.back();
  grids_[i]->gridSlot = static_cast<int>(i);
  grids_.pop_back();
  r.gridSlot = -1;
}

std::optional<RaycastHit> RayCaster::Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          int layerMask, bool hitTriggers, const PhysicsRecord* ignore,
                                          bool skipDynamic) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  constexpr float kFar = 1e6f;
  const float reach = std::min(maxDistance, kFar);
  const Vector3 dir = direction / length;
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  if (++rayCount_ == 0) {  // wrapped: no record may keep a stale mark
    for (StaticRecord* r : grids_) r->gridRay = 0;
    rayCount_ = 1;
  }
  // The static meshes' grids first, for a short ray; Bullet then looks only for something nearer. Each
  // triangle the grid lists goes through Bullet's own triangle test, in the mesh's frame as Bullet turns the
  // ray, so a hit is the one Bullet's tree would give, to the last bit.
  GridRay gridRay;
  gridRay.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the callback below has them
  for (StaticRecord* r : grids_) {
    if (r == ignore || !(LayerBit(*r->colliders[0]) & static_cast<uint32_t>(layerMask))) continue;
    const btTransform& pose = r->bt->getWorldTransform();
    const btTransform toLocal = pose.inverse();
    const btVector3 localFrom = toLocal * from, localTo = toLocal * to;
    if (!r->grid->Answers(Cr(localFrom), Cr(localTo))) continue;
    r->gridRay = rayCount_;
    gridRay.Cast(*r, localFrom, localTo);
  }
  const float fraction = gridRay.fraction;
  Collider* gridCollider = gridRay.collider;
  RayCallback cb(from, to, static_cast<uint32_t>(layerMask), hitTriggers, ignore, skipDynamic, rayCount_);
  cb.m_closestHitFraction = fraction;
  if (OthersNear(from, to, reach, static_cast<uint32_t>(layerMask), hitTriggers, ignore, skipDynamic))
    world_.bullet().rayTest(from, to, cb);
  RaycastHit hit;
  if (cb.hasHit() && cb.collider) {
    hit.point = Cr(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Cr(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
  } else if (gridCollider) {
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    hit.point = Cr(point);
    hit.normal = glm::normalize(Cr(gridRay.normal));
    hit.distance = fraction * reach;
    hit.collider = gridCollider;
  } else {
    return std::nullopt;
  }
  return hit;
}

}  // namespace cr
