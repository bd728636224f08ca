#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rotation_lock.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_solver.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// Broadphase groups: who may meet whom before any shape is tested. Static and kinematic things never meet
// each other, and two triggers never do.
enum Group : int {
  kStatic = 1,
  kDynamic = 2,
  kKinematic = 4,
  kStaticTrigger = 8,
  kBodyTrigger = 16,
  kEverything = 31,
};

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Cr(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Cr(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

PhysicsRecord* RecordOf(const btCollisionObject* o) { return static_cast<PhysicsRecord*>(o->getUserPointer()); }

uint32_t LayerBit(const Collider& c) {
  const int layer = c.gameObject().layer;
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Bullet damps by (1 - d)^dt each step; game engines by 1 - drag x dt. This d makes them the same.
float BulletDamping(float perSecond, float dt) {
  const float keep = std::clamp(1.f - perSecond * dt, 0.f, 1.f);
  if (keep <= 0.f) return 1.f;
  return 1.f - std::pow(keep, 1.f / dt);
}

float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

struct ShapeOut {
  btCollisionShape* shape = nullptr;
  std::unique_ptr<MeshData> mesh;
  Vector3 offset{0, 0, 0};  // in the object's unscaled frame
  float volume = 0;
};

// The collider's shape at its object's world scale. Null only for a mesh with no triangles.
ShapeOut MakeShape(const Collider& c) {
  ShapeOut out;
  const Vector3 s = glm::abs(c.transform().lossyScale());
  out.offset = c.center() * s;
  constexpr float kMin = 1e-3f;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    Vector3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(kMin));
    out.volume = 8.f * half.x * half.y * half.z;
    out.shape = new btBoxShape(Bt(half));
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    float r = std::max(std::fabs(sphere->radius()) * MaxComponent(s), kMin);
    out.volume = 4.f / 3.f * Mathf::PI * r * r * r;
    out.shape = new btSphereShape(r);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(std::fabs(capsule->radius()) * radial, kMin);
    const float cylinder = std::max(0.f, std::fabs(capsule->height()) * s[axis] - 2.f * r);
    out.volume = Mathf::PI * r * r * cylinder + 4.f / 3.f * Mathf::PI * r * r * r;
    if (axis == 0)
      out.shape = new btCapsuleShapeX(r, cylinder);
    else if (axis == 1)
      out.shape = new btCapsuleShape(r, cylinder);
    else
      out.shape = new btCapsuleShapeZ(r, cylinder);
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    meshCollider->Triangles(positions, indices);
    if (indices.size() < 3) return out;
    auto mesh = std::make_unique<MeshData>();
    mesh->positions.reserve(positions.size() * 3);
    for (const Vector3& p : positions) {
      const Vector3 q = p * s;
      mesh->positions.insert(mesh->positions.end(), {q.x, q.y, q.z});
    }
    mesh->indices.assign(indices.begin(), indices.end());
    auto* view = new btTriangleIndexVertexArray(static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(),
                                                3 * sizeof(int), static_cast<int>(positions.size()),
                                                mesh->positions.data(), 3 * sizeof(float));
    mesh->view = view;
    out.shape = new btBvhTriangleMeshShape(view, true, true);
    out.mesh = std::move(mesh);
  }
  return out;
}

void FreeShapes(PhysicsRecord& r) {
  if (r.shape != nullptr && r.kind == PhysicsRecord::Kind::Body) delete r.shape;
  for (btCollisionShape* child : r.childShapes) delete child;
  if (r.kind != PhysicsRecord::Kind::Body) delete r.shape;
  r.shape = nullptr;
  r.childShapes.clear();
  for (auto& m : r.meshes) delete m->view;
  r.meshes.clear();
  r.grid.reset();
}

}  // namespace

bool PhysicsRecord::dynamic() const {
  return kind == Kind::Body && rigidbody != nullptr && !rigidbody->isKinematic() && bt != nullptr;
}

bool PhysicsRecord::mover() const {
  if (!bt) return false;
  return kind == Kind::Body ? rigidbody && rigidbody->isKinematic() : kind == Kind::Static && moving;
}

Collider* PhysicsRecord::ColliderAt(int partId, int index) const {
  if (colliders.empty()) return nullptr;
  if (kind != Kind::Body && !group) return colliders[0];
  if (partId >= 0) {
    // A triangle of a mesh inside a compound: Bullet reports the triangle, not the child.
    for (Collider* c : colliders)
      if (dynamic_cast<MeshCollider*>(c)) return c;
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(colliders.size())) return nullptr;
  return colliders[static_cast<size_t>(index)];
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  config_ = new btDefaultCollisionConfiguration();
  dispatcher_ = new btCollisionDispatcher(config_);
  broadphase_ = new btDbvtBroadphase();
  solver_ = new btSequentialImpulseConstraintSolver();
  world_ = new btDiscreteDynamicsWorld(dispatcher_, broadphase_, solver_, config_);
  world_->setGravity(Bt(gravity_));
  // Sleeping statics keep their boxes; what we move ourselves is updated one by one.
  world_->setForceUpdateAllAabbs(false);
  scene_.TrackTransformChanges();
  contacts_ = std::make_unique<ContactTracker>(*this);
  wheelSolver_ = std::make_unique<WheelSolver>(*this);
}

PhysicsWorld::~PhysicsWorld() {
  while (!records_.empty()) DestroyRecord(*records_.back());
  for (Collider* c : colliders_) c->world_ = nullptr, c->slot_ = -1;
  for (Rigidbody* rb : bodies_) rb->world_ = nullptr, rb->slot_ = -1;
  for (WheelCollider* w : wheels_) w->world_ = nullptr, w->slot_ = -1;
  delete world_;
  delete solver_;
  delete broadphase_;
  delete dispatcher_;
  delete config_;
}

bool PhysicsWorld::raysHitTriggers() const { return scene_.runtime().project.raysHitTriggers; }

// ---- registration ----

template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T& item) {
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.slot_ < 0) return;
  const size_t i = static_cast<size_t>(item.slot_);
  list[i] = list.back();
  list[i]->slot_ = static_cast<int>(i);
  list.pop_back();
  item.slot_ = -1;
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  c.world_ = this;
  c.id_ = nextColliderId_++;
  AddTo(colliders_, c);
  topologyDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.slot_ < 0) return;
  Detach(c);
  RemoveFrom(colliders_, c);
  c.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (c.slot_ < 0) return;
  // A trigger flag or a shape changed: whatever holds the collider is made again.
  Detach(c);
  topologyDirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.slot_ >= 0) return;
  rb.world_ = this;
  AddTo(bodies_, rb);
  topologyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  if (rb.record_) {
    // Keep the motion for when the body comes back.
    if (btRigidBody* bt = rb.record_->bt) {
      rb.velocity_ = Cr(bt->getLinearVelocity());
      rb.angularVelocity_ = Cr(bt->getAngularVelocity());
    }
    DestroyRecord(*rb.record_);
  }
  // Triggers riding on it are placed again.
  for (size_t i = records_.size(); i-- > 0;)
    if (records_[i]->kind == PhysicsRecord::Kind::Trigger && records_[i]->rigidbody == &rb) DestroyRecord(*records_[i]);
  RemoveFrom(bodies_, rb);
  rb.world_ = nullptr;
  topologyDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.record_) {
    rb.record_->dirty = true;
    anyDirty_ = true;
  }
  // Kinematic or not decides how its triggers ride.
  topologyDirty_ = true;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
  PhysicsRecord* r = rb.record_;
  if (!r || !r->bt || r->dirty) return;
  btRigidBody& bt = *r->bt;
  bt.setDamping(BulletDamping(rb.drag(), lastDt_), BulletDamping(rb.angularDrag(), lastDt_));
  ApplyRotationLocks(bt, rb.constraints(), r->invInertia.x, r->invInertia.y, r->invInertia.z);
  if (rb.useGravity() && !rb.isKinematic()) {
    bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(Bt(gravity_));
  } else {
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
  if (w.slot_ >= 0) return;
  w.world_ = this;
  AddTo(wheels_, w);
  topologyDirty_ = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
  if (w.slot_ < 0) return;
  if (w.body_) {
    auto& list = w.body_->wheels;
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  w.body_ = nullptr;
  RemoveFrom(wheels_, w);
  w.world_ = nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(Bt(g));
  for (Rigidbody* rb : bodies_) BodySettingsChanged(*rb);
}

// ---- records ----

PhysicsRecord& PhysicsWorld::NewRecord(PhysicsRecord::Kind kind) {
  auto r = std::make_unique<PhysicsRecord>();
  r->kind = kind;
  r->slot = static_cast<int>(records_.size());
  records_.push_back(std::move(r));
  anyDirty_ = true;
  return *records_.back();
}

PhysicsRecord& PhysicsWorld::BodyRecord(Rigidbody& rb) {
  if (!rb.record_) {
    PhysicsRecord& r = NewRecord(PhysicsRecord::Kind::Body);
    r.rigidbody = &rb;
    rb.record_ = &r;
  }
  return *rb.record_;
}

void PhysicsWorld::RemoveFromWorld(PhysicsRecord& r) {
  if (r.bt && r.bt->isInWorld()) world_->removeRigidBody(r.bt);
  if (r.gridSlot >= 0) {
    const size_t i = static_cast<size_t>(r.gridSlot);
    grids_[i] = grids_.back();
    grids_[i]->gridSlot = static_cast<int>(i);
    grids_.pop_back();
    r.gridSlot = -1;
  }
}

void PhysicsWorld::AddToWorld(PhysicsRecord& r) {
  int group = kStatic, mask = kDynamic | kBodyTrigger;
  switch (r.kind) {
    case PhysicsRecord::Kind::Body:
      if (r.rigidbody->isKinematic())
        group = kKinematic, mask = kDynamic | kStaticTrigger | kBodyTrigger;
      else
        group = kDynamic, mask = kEverything;
      // A body with no solid collider meets nothing; its triggers ride on it.
      if (std::none_of(r.colliders.begin(), r.colliders.end(), [](Collider* c) { return c != nullptr; })) mask = 0;
      break;
    case PhysicsRecord::Kind::Static:
      if (r.moving) group = kKinematic, mask = kDynamic | kStaticTrigger | kBodyTrigger;
      break;
    case PhysicsRecord::Kind::Trigger:
      // No trigger's mask has a trigger group in it: two triggers never meet, so never report each other.
      if (r.rigidbody)
        group = kBodyTrigger, mask = kStatic | kDynamic | kKinematic;
      else
        group = kStaticTrigger, mask = kDynamic | kKinematic;
      break;
  }
  world_->addRigidBody(r.bt, group, mask);
  if (r.grid && r.gridSlot < 0) {
    r.gridSlot = static_cast<int>(grids_.size());
    grids_.push_back(&r);
  }
}

void PhysicsWorld::DestroyRecord(PhysicsRecord& r) {
  RemoveFromWorld(r);
  delete r.bt;
  r.bt = nullptr;
  FreeShapes(r);
  for (Collider* c : r.colliders)
    if (c && c->record_ == &r) c->record_ = nullptr, c->child_ = -1;
  for (WheelCollider* w : r.wheels) w->body_ = nullptr;
  if (r.kind == PhysicsRecord::Kind::Body && r.rigidbody && r.rigidbody->record_ == &r) r.rigidbody->record_ = nullptr;
  if (r.group) {
    groups_.erase(std::remove(groups_.begin(), groups_.end(), &r), groups_.end());
    groupLinksStale_ = true;
  }
  const size_t i = static_cast<size_t>(r.slot);
  std::unique_ptr<PhysicsRecord> owned = std::move(records_[i]);
  if (i + 1 < records_.size()) {
    records_[i] = std::move(records_.back());
    records_[i]->slot = static_cast<int>(i);
  }
  records_.pop_back();
}

void PhysicsWorld::Detach(Collider& c) {
  PhysicsRecord* r = c.record_;
  if (!r) return;
  if (r->kind == PhysicsRecord::Kind::Body || r->group) {
    r->colliders[static_cast<size_t>(c.child_)] = nullptr;
    r->dirty = true;
    anyDirty_ = true;
    c.record_ = nullptr;
    c.child_ = -1;
  } else {
    DestroyRecord(*r);
  }
}

Rigidbody* PhysicsWorld::BodyAbove(const Component& c) const {
  for (GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this && rb->slot_ >= 0) return rb;
  return nullptr;
}

void PhysicsWorld::AssignColliders() {
  topologyDirty_ = false;
  for (Rigidbody* rb : bodies_) BodyRecord(*rb);
  for (Collider* c : colliders_) {
    Rigidbody* rb = BodyAbove(*c);
    PhysicsRecord* now = c->record_;
    if (c->isTrigger()) {
      if (now && now->kind == PhysicsRecord::Kind::Trigger && now->rigidbody == rb) continue;
      Detach(*c);
      PhysicsRecord& r = NewRecord(PhysicsRecord::Kind::Trigger);
      r.colliders = {c};
      r.rigidbody = rb;
      c->record_ = &r;
      c->child_ = 0;
    } else if (rb) {
      PhysicsRecord& body = BodyRecord(*rb);
      if (now == &body) continue;
      Detach(*c);
      c->record_ = &body;
      c->child_ = static_cast<int>(body.colliders.size());
      body.colliders.push_back(c);
      body.dirty = true;
    } else {
      if (now && now->kind == PhysicsRecord::Kind::Static) continue;
      Detach(*c);
      // Meshes keep their own record: Bullet names a mesh's triangle, not its place in a compound.
      if (!dynamic_cast<MeshCollider*>(c)) {
        PhysicsRecord& group = StaticGroup(*c);
        c->record_ = &group;
        c->child_ = static_cast<int>(group.colliders.size());
        group.colliders.push_back(c);
        group.dirty = true;
        continue;
      }
      PhysicsRecord& r = NewRecord(PhysicsRecord::Kind::Static);
      r.colliders = {c};
      c->record_ = &r;
      c->child_ = 0;
    }
  }
  for (auto& r : records_) r->wheels.clear();
  for (WheelCollider* w : wheels_) {
    Rigidbody* rb = BodyAbove(*w);
    w->body_ = rb ? &BodyRecord(*rb) : nullptr;
    if (w->body_) w->body_->wheels.push_back(w);
  }
  anyDirty_ = true;
}

void PhysicsWorld::Prepare() {
  if (topologyDirty_) AssignColliders();
  if (!anyDirty_) return;
  anyDirty_ = false;
  for (size_t i = 0; i < records_.size(); ++i) {
    PhysicsRecord& r = *records_[i];
    if (!r.dirty) continue;
    if (r.kind == PhysicsRecord::Kind::Body)
      BuildBody(r);
    else if (r.group)
      BuildGroup(r);
    else
      BuildSingle(r);
  }
}

// ---- static groups ----

PhysicsRecord& PhysicsWorld::StaticGroup(const Collider& c) {
  for (PhysicsRecord* g : groups_)
    if (g->friction == c.friction() && g->bounciness == c.bounciness()) return *g;
  PhysicsRecord& g = NewRecord(PhysicsRecord::Kind::Static);
  g.group = true;
  g.friction = c.friction();
  g.bounciness = c.bounciness();
  groups_.push_back(&g);
  return g;
}

void PhysicsWorld::BuildGroup(PhysicsRecord& r) {
  TakeDown(r);
  r.dirty = false;
  r.watch.Clear();
  r.colliders.erase(std::remove(r.colliders.begin(), r.colliders.end(), nullptr), r.colliders.end());
  r.groupLinks.clear();
  r.groupBelow.clear();
  groupLinksStale_ = true;
  if (r.colliders.empty()) return;
  std::unordered_map<const Transform*, uint32_t> linkOf;
  // The compound keeps its own tree of child boxes, so a contact or a ray looks at the few children near it.
  auto* compound = new btCompoundShape(true, static_cast<int>(r.colliders.size()));
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    Collider& c = *r.colliders[i];
    c.child_ = static_cast<int>(i);
    ShapeOut made = MakeShape(c);
    const Transform& t = c.transform();
    const Quaternion rot = t.rotation();
    compound->addChildShape(btTransform(Bt(rot), Bt(t.position() + rot * made.offset)), made.shape);
    r.childShapes.push_back(made.shape);
    for (const Transform* at = &t; at; at = at->parent()) {
      auto [it, fresh] = linkOf.emplace(at, static_cast<uint32_t>(r.groupLinks.size()));
      if (fresh) {
        r.groupLinks.push_back(
            {at, at->gameObject().parent(), at->localPosition(), at->localRotation(), at->localScale()});
        r.groupBelow.emplace_back();
      }
      r.groupBelow[it->second].push_back(static_cast<uint32_t>(i));
    }
  }
  r.shape = compound;
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, compound);
  info.m_friction = r.friction;
  info.m_restitution = r.bounciness;
  r.bt = new btRigidBody(info);
  r.bt->setUserPointer(&r);
  AddToWorld(r);
}

// Code moved a grouped collider: from now on it has its own record and moves as a kinematic one.
void PhysicsWorld::LeaveGroup(PhysicsRecord& group, size_t child, bool moved) {
  Collider* c = group.colliders[child];
  if (!c) return;
  group.colliders[child] = nullptr;
  group.dirty = true;
  PhysicsRecord& own = NewRecord(PhysicsRecord::Kind::Static);
  own.colliders = {c};
  own.moving = moved;
  c->record_ = &own;
  c->child_ = 0;
  anyDirty_ = true;
}

struct PhysicsWorld::BodyPart {
  Vector3 position;  // in the body's unscaled frame
  Quaternion rotation;
  float volume;
  btCollisionShape* shape;
};

// Out of the Bullet world, with its body and shapes freed.
void PhysicsWorld::TakeDown(PhysicsRecord& r) {
  RemoveFromWorld(r);
  delete r.bt;
  r.bt = nullptr;
  FreeShapes(r);
}

// One part per collider, placed in the body's frame; returns the total volume and sets the volume centroid.
float PhysicsWorld::MakeParts(PhysicsRecord& r, std::vector<BodyPart>& parts, Vector3& centroid) {
  const Transform& bodyT = r.rigidbody->transform();
  const Vector3 bodyPos = bodyT.position();
  const Quaternion toBody = glm::inverse(bodyT.rotation());
  r.childWatches.assign(r.colliders.size(), PoseWatch());
  float totalVolume = 0;
  centroid = Vector3(0);
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    Collider& c = *r.colliders[i];
    ShapeOut made = MakeShape(c);
    if (!made.shape) {
      scene_.runtime().log.Error("physics: " + c.gameObject().name + ": " + static_cast<MeshCollider&>(c).Problem() +
                                 "; it collides with nothing");
      made.shape = new btEmptyShape();
    }
    const Quaternion rot = glm::normalize(toBody * c.transform().rotation());
    const Vector3 pos = toBody * (c.transform().position() - bodyPos) + rot * made.offset;
    parts.push_back({pos, rot, made.volume, made.shape});
    r.childShapes.push_back(made.shape);
    if (made.mesh) r.meshes.push_back(std::move(made.mesh));
    totalVolume += made.volume;
    centroid += pos * made.volume;
    r.childWatches[i].Capture(c.transform(), &bodyT);
  }
  centroid = totalVolume > 0 ? centroid / totalVolume : Vector3(0);
  return totalVolume;
}

// Each part's own inertia turned into the body's axes, moved to the centroid; products dropped.
Vector3 PhysicsWorld::BodyInertia(const std::vector<BodyPart>& parts, float mass, float totalVolume,
                                  const Vector3& centroid) {
  if (!(totalVolume > 0)) return Vector3(0.1f) * mass;
  Vector3 sum(0);
  for (const BodyPart& p : parts) {
    const float m = mass * p.volume / totalVolume;
    if (m <= 0) continue;
    btVector3 local;
    p.shape->calculateLocalInertia(m, local);
    const glm::mat3 R = glm::mat3_cast(p.rotation);
    const glm::mat3 I = R *
                        glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
                        glm::transpose(R);
    const Vector3 d = p.position - centroid;
    sum += Vector3(I[0][0], I[1][1], I[2][2]) +
           m * Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
  }
  return glm::max(sum, Vector3(1e-6f));
}

// The Bullet body on the record's compound, with its flags, motion and sweep, placed in the world.
void PhysicsWorld::CreateBody(PhysicsRecord& r, float mass, const Vector3& inertia, const Vector3& v,
                              const Vector3& w) {
  Rigidbody& rb = *r.rigidbody;
  const Transform& bodyT = rb.transform();
  const Quaternion bodyRot = bodyT.rotation();
  const bool kinematic = rb.isKinematic();
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.shape, Bt(inertia));
  info.m_startWorldTransform = btTransform(Bt(bodyRot), Bt(bodyT.position() + bodyRot * r.comOffset));
  if (!r.colliders.empty()) {
    info.m_friction = r.colliders[0]->friction();
    info.m_restitution = r.colliders[0]->bounciness();
  }
  r.bt = new btRigidBody(info);
  r.bt->setUserPointer(&r);
  r.invInertia = Cr(r.bt->getInvInertiaDiagLocal());
  int flags = r.bt->getCollisionFlags();
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r.bt->setCollisionFlags(flags);
  if (!rb.useGravity() || kinematic) r.bt->setFlags(r.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.bt->setActivationState(DISABLE_DEACTIVATION);
  if (!kinematic) {
    r.bt->setLinearVelocity(Bt(v));
    r.bt->setAngularVelocity(Bt(w));
    // Fast bodies sweep a sphere inside them along their motion, so they stop at walls instead of passing.
    btVector3 lo, hi;
    r.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float minHalf = std::max(0.01f, std::min(half.x(), std::min(half.y(), half.z())));
    r.bt->setCcdMotionThreshold(minHalf * 0.5f);
    r.bt->setCcdSweptSphereRadius(minHalf * 0.6f);
  }
  AddToWorld(r);
}

void PhysicsWorld::BuildBody(PhysicsRecord& r) {
  Rigidbody& rb = *r.rigidbody;
  // The motion it had carries over to the rebuilt body.
  Vector3 v = rb.velocity_, w = rb.angularVelocity_;
  if (r.bt) {
    v = Cr(r.bt->getLinearVelocity());
    w = Cr(r.bt->getAngularVelocity());
  }
  TakeDown(r);

  // Drop the colliders that left.
  r.colliders.erase(std::remove(r.colliders.begin(), r.colliders.end(), nullptr), r.colliders.end());
  for (size_t i = 0; i < r.colliders.size(); ++i) r.colliders[i]->child_ = static_cast<int>(i);

  std::vector<BodyPart> parts;
  Vector3 centroid;
  const float totalVolume = MakeParts(r, parts, centroid);
  const Vector3 com = rb.automaticCenterOfMass_ ? centroid : rb.centerOfMass_;
  r.comOffset = com;

  auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()) + 1);
  for (const BodyPart& p : parts) compound->addChildShape(btTransform(Bt(p.rotation), Bt(p.position - com)), p.shape);
  if (parts.empty()) {
    // Bullet needs a shape with a size; it meets nothing (see AddToWorld).
    auto* placeholder = new btSphereShape(0.05f);
    r.childShapes.push_back(placeholder);
    compound->addChildShape(btTransform::getIdentity(), placeholder);
  }
  r.shape = compound;

  const float mass = rb.isKinematic() ? 0.f : std::max(rb.mass(), 1e-6f);
  const Vector3 inertia = rb.isKinematic() ? Vector3(0) : BodyInertia(parts, mass, totalVolume, centroid);
  CreateBody(r, mass, inertia, v, w);
  r.dirty = false;
  BodySettingsChanged(rb);
  r.watch.Capture(rb.transform());
}

void PhysicsWorld::BuildSingle(PhysicsRecord& r) {
  TakeDown(r);
  r.dirty = false;
  Collider& c = *r.colliders[0];
  ShapeOut made = MakeShape(c);
  if (!made.shape) {
    scene_.runtime().log.Error("physics: " + c.gameObject().name + ": " + static_cast<MeshCollider&>(c).Problem() +
                               "; it collides with nothing");
    return;
  }
  r.shape = made.shape;
  if (made.mesh) {
    if (r.kind == PhysicsRecord::Kind::Static) {
      // The grid visits triangles in the order Bullet's tree holds them, so a ray that hits two at the same
      // distance (on their shared edge) takes the one the tree would.
      auto* tree = static_cast<btBvhTriangleMeshShape*>(made.shape)->getOptimizedBvh();
      std::vector<uint32_t> order(made.mesh->indices.size() / 3, 0);
      uint32_t next = 0;
      auto& nodes = tree->getQuantizedNodeArray();
      for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].isLeafNode() && static_cast<size_t>(nodes[i].getTriangleIndex()) < order.size())
          order[static_cast<size_t>(nodes[i].getTriangleIndex())] = next++;
      r.grid = std::make_unique<TriangleGrid>();
      r.grid->Build(made.mesh->positions, made.mesh->indices, &order);
    }
    r.meshes.push_back(std::move(made.mesh));
  }
  r.comOffset = made.offset;
  const Transform& t = c.transform();
  const Quaternion rot = t.rotation();
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, r.shape);
  info.m_startWorldTransform = btTransform(Bt(rot), Bt(t.position() + rot * made.offset));
  info.m_friction = c.friction();
  info.m_restitution = c.bounciness();
  r.bt = new btRigidBody(info);
  r.bt->setUserPointer(&r);
  int flags = r.bt->getCollisionFlags();
  const bool follows = r.moving || (r.kind == PhysicsRecord::Kind::Trigger && r.rigidbody);
  if (follows) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.kind == PhysicsRecord::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.bt->setCollisionFlags(flags);
  if (follows) r.bt->setActivationState(DISABLE_DEACTIVATION);
  AddToWorld(r);
  r.watch.Capture(t);
}

// ---- stepping ----

void PhysicsWorld::PlaceFromTransform(PhysicsRecord& r) {
  const Transform& t = r.kind == PhysicsRecord::Kind::Body ? r.rigidbody->transform() : r.colliders[0]->transform();
  const Quaternion rot = t.rotation();
  const btTransform pose(Bt(rot), Bt(t.position() + rot * r.comOffset));
  r.bt->setWorldTransform(pose);
  // A dynamic body or a static collider jumps there; a kinematic one moves there over the step.
  if (!r.bt->isKinematicObject()) r.bt->setInterpolationWorldTransform(pose);
  world_->updateSingleAabb(r.bt);
  r.watch.Capture(t);
}

namespace {

// The centre-of-mass pose of a record as its Transform has it now.
void PoseOf(const PhysicsRecord& r, Vector3& position, Quaternion& rotation) {
  const Transform& t = r.kind == PhysicsRecord::Kind::Body ? r.rigidbody->transform() : r.colliders[0]->transform();
  rotation = t.rotation();
  position = t.position() + rotation * r.comOffset;
}

}  // namespace

void PhysicsWorld::AfterFrame(float dt) {
  if (dt <= 0) return;
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.mover()) continue;
    Vector3 p;
    Quaternion q;
    PoseOf(r, p, q);
    if (r.frameTracked) {
      r.frameVelocity = (p - r.framePosition) / dt;
      Quaternion turn = glm::normalize(q * glm::inverse(r.frameRotation));
      if (turn.w < 0) turn = -turn;
      const float half = std::acos(std::clamp(turn.w, -1.f, 1.f));
      const float s = std::sin(half);
      r.frameAngularVelocity = s > 1e-6f ? Vector3(turn.x, turn.y, turn.z) / s * (2.f * half / dt) : Vector3(0);
    }
    r.frameTracked = true;
    r.framePosition = p;
    r.frameRotation = q;
  }
}

void PhysicsWorld::WriteTransform(PhysicsRecord& r) {
  const btTransform& pose = r.bt->getWorldTransform();
  const Quaternion rot = glm::normalize(Cr(pose.getRotation()));
  const Vector3 pos = Cr(pose.getOrigin()) - rot * r.comOffset;
  Transform& t = r.rigidbody->transform();
  if (t.parent()) {
    t.SetPosition(pos);
    t.SetRotation(rot);
  } else {
    t.SetLocalPosition(pos);
    t.SetLocalRotation(rot);
  }
  r.watch.Capture(t);
}

bool PhysicsWorld::CheckGroups(std::vector<std::pair<PhysicsRecord*, size_t>>& leaving) {
  const std::vector<Ref<Transform>> changed = scene_.TakeChangedTransforms();
  if (groupLinksStale_) {
    groupLinksStale_ = false;
    groupLinkOf_.clear();
    for (PhysicsRecord* g : groups_)
      for (uint32_t i = 0; i < g->groupLinks.size(); ++i) groupLinkOf_[g->groupLinks[i].transform].emplace_back(g, i);
  }
  bool reshaped = false;
  for (const Ref<Transform>& ref : changed) {
    Transform* t = ref.Get();
    if (!t) continue;
    t->ClearChanged();
    auto found = groupLinkOf_.find(t);
    if (found == groupLinkOf_.end()) continue;
    for (auto [group, i] : found->second) {
      if (group->dirty) continue;
      // The values are still compared: a transform set back to where it was, or listed before its group was
      // built, has not moved.
      const PhysicsRecord::GroupLink& link = group->groupLinks[i];
      if (t->gameObject().parent() != link.parent || t->localScale() != link.scale)
        group->dirty = reshaped = true;
      else if (t->localPosition() != link.position || t->localRotation() != link.rotation)
        for (uint32_t child : group->groupBelow[i]) leaving.emplace_back(group, child);
    }
  }
  return reshaped;
}

void PhysicsWorld::SyncBeforeStep() {
  Prepare();
  std::vector<std::pair<PhysicsRecord*, size_t>> leaving;  // grouped colliders that code moved
  bool reshaped = CheckGroups(leaving);
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.bt) continue;
    if (r.group) continue;  // CheckGroups
    PoseWatch::Change change = r.watch.Check();
    if (r.kind == PhysicsRecord::Kind::Body)
      for (const PoseWatch& child : r.childWatches)
        if (child.Check() != PoseWatch::Change::None) change = PoseWatch::Change::Reshaped;
    if (change == PoseWatch::Change::Reshaped) {
      r.dirty = true;
      reshaped = true;
      continue;
    }
    if (change != PoseWatch::Change::Moved) continue;
    if (r.kind == PhysicsRecord::Kind::Static && !r.moving) {
      // Code moves this collider: from now on it is kinematic, so it carries what stands on it.
      r.moving = true;
      r.dirty = true;
      reshaped = true;
      continue;
    }
    PlaceFromTransform(r);
  }
  // A mover meets the bodies with the speed at which the frames move it: Bullet takes a kinematic body's
  // velocity from where it was placed before, so put that place one step back along the frame's motion.
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.mover() || !r.frameTracked) continue;
    btTransform before;
    btTransformUtil::integrateTransform(r.bt->getWorldTransform(), Bt(-r.frameVelocity), Bt(-r.frameAngularVelocity),
                                        lastDt_, before);
    r.bt->setInterpolationWorldTransform(before);
  }
  for (auto [group, child] : leaving)
    if (!group->dirty) LeaveGroup(*group, child, true);
  reshaped = reshaped || !leaving.empty();
  if (reshaped) {
    // A new parent may mean a new body.
    topologyDirty_ = true;
    anyDirty_ = true;
    Prepare();
  }
}

void PhysicsWorld::SyncAfterStep() {
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.dynamic()) continue;
    HoldRotationLocks(*r.bt, r.rigidbody->constraints());
    const float limit = r.rigidbody->maxAngularVelocity();
    btVector3 w = r.bt->getAngularVelocity();
    if (w.length2() > limit * limit) r.bt->setAngularVelocity(w * (limit / w.length()));
    WriteTransform(r);
  }
  // Rays between steps see where things are now.
  world_->updateAabbs();
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  if (std::fabs(dt - lastDt_) > 1e-6f) {
    lastDt_ = dt;
    for (Rigidbody* rb : bodies_) BodySettingsChanged(*rb);
  }
  SyncBeforeStep();
  for (auto& owned : records_)
    if (owned->dynamic()) HoldRotationLocks(*owned->bt, owned->rigidbody->constraints());
  wheelSolver_->Step(dt);
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.bt) continue;
    r.preVelocity = Cr(r.bt->getLinearVelocity());
    r.preAngularVelocity = Cr(r.bt->getAngularVelocity());
    r.preCenter = Cr(r.bt->getCenterOfMassPosition());
  }
  world_->stepSimulation(dt, 0, dt);
  SyncAfterStep();
  contacts_->Collect();
  contacts_->Deliver();
}

// ---- bodies ----

PhysicsRecord* PhysicsWorld::LiveRecord(const Rigidbody& rb) {
  Prepare();
  return rb.record_ && rb.record_->bt ? rb.record_ : nullptr;
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) {
  PhysicsRecord* r = LiveRecord(rb);
  return r ? Cr(r->bt->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
  rb.velocity_ = v;
  if (PhysicsRecord* r = LiveRecord(rb); r && !rb.isKinematic()) r->bt->setLinearVelocity(Bt(v));
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) {
  PhysicsRecord* r = LiveRecord(rb);
  return r ? Cr(r->bt->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const Vector3& w) {
  rb.angularVelocity_ = w;
  if (PhysicsRecord* r = LiveRecord(rb); r && !rb.isKinematic()) r->bt->setAngularVelocity(Bt(w));
}

Vector3 PhysicsWorld::WorldCenterOfMass(const Rigidbody& rb) {
  if (PhysicsRecord* r = LiveRecord(rb)) return Cr(r->bt->getCenterOfMassPosition());
  return rb.transform().position() + rb.transform().rotation() * rb.centerOfMass();
}

Vector3 PhysicsWorld::PointVelocity(const Rigidbody& rb, const Vector3& p) {
  if (PhysicsRecord* r = LiveRecord(rb))
    return Cr(r->bt->getVelocityInLocalPoint(Bt(p) - r->bt->getCenterOfMassPosition()));
  return rb.velocity_;
}

void PhysicsWorld::AddForce(Rigidbody& rb, const Vector3& f, ForceMode mode) {
  PhysicsRecord* r = LiveRecord(rb);
  if (!r || !r->dynamic()) return;
  if (mode == ForceMode::Force)
    r->bt->applyCentralForce(Bt(f));
  else
    r->bt->applyCentralImpulse(Bt(f));
}

void PhysicsWorld::AddForceAtPosition(Rigidbody& rb, const Vector3& f, const Vector3& p, ForceMode mode) {
  PhysicsRecord* r = LiveRecord(rb);
  if (!r || !r->dynamic()) return;
  // From the centre of mass where the Transform has it: code may have moved the body since the last step.
  Vector3 com;
  Quaternion rot;
  PoseOf(*r, com, rot);
  const btVector3 arm = Bt(p - com);
  if (mode == ForceMode::Force)
    r->bt->applyForce(Bt(f), arm);
  else
    r->bt->applyImpulse(Bt(f), arm);
}

void PhysicsWorld::AddTorque(Rigidbody& rb, const Vector3& t, ForceMode mode) {
  PhysicsRecord* r = LiveRecord(rb);
  if (!r || !r->dynamic()) return;
  if (mode == ForceMode::Force)
    r->bt->applyTorque(Bt(t));
  else
    r->bt->applyTorqueImpulse(Bt(t));
}

// ---- rays ----

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool triggers, const PhysicsRecord* skip,
              uint32_t rayId)
      : ClosestRayResultCallback(from, to), mask(layerMask), hitTriggers(triggers), ignore(skip), ray(rayId) {
    m_collisionFilterGroup = kEverything;
    m_collisionFilterMask = kEverything;
    // The default ray test against boxes is off by millimetres on big shapes; a spring feels that as noise.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r || r == ignore || r->gridRay == ray) return false;
    if (r->kind == PhysicsRecord::Kind::Trigger && !hitTriggers) return false;
    if (r->kind != PhysicsRecord::Kind::Body && !r->group && !(LayerBit(*r->colliders[0]) & mask)) return false;
    if (r->kind == PhysicsRecord::Kind::Body) {
      // A body none of whose colliders the ray may hit (a hover car's rays and its own hull) costs no shape test.
      uint32_t layers = 0;
      for (const Collider* c : r->colliders)
        if (c) layers |= LayerBit(*c);
      if (!(layers & mask)) return false;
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
  uint32_t ray;  // the records whose grid answered this ray have it as their gridRay
  Collider* collider = nullptr;
};

// The nearest triangle hit over the grids of several static meshes.
struct GridRay : btTriangleRaycastCallback {
  GridRay() : btTriangleRaycastCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
  void Cast(const PhysicsRecord& r, const btVector3& localFrom, const btVector3& localTo) {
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

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                int layerMask, bool hitTriggers, const PhysicsRecord* ignore) {
  Prepare();
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  constexpr float kFar = 1e6f;
  const float reach = std::min(maxDistance, kFar);
  const Vector3 dir = direction / length;
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  if (++rayCount_ == 0) {  // wrapped: no record may keep a stale mark
    for (PhysicsRecord* r : grids_) r->gridRay = 0;
    rayCount_ = 1;
  }
  // The static meshes' grids first, for a short ray; Bullet then looks only for something nearer. Each
  // triangle the grid lists goes through Bullet's own triangle test, in the mesh's frame as Bullet turns the
  // ray, so a hit is the one Bullet's tree would give, to the last bit.
  GridRay gridRay;
  gridRay.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the callback below has them
  for (PhysicsRecord* r : grids_) {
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
  RayCallback cb(from, to, static_cast<uint32_t>(layerMask), hitTriggers, ignore, rayCount_);
  cb.m_closestHitFraction = fraction;
  world_->rayTest(from, to, cb);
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
