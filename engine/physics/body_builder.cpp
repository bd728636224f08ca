/*
 * Turns physics records into Bullet bodies, replacing what a record held before. For a Rigidbody,
 * Build saves the motion, takes the old body down, makes one part per collider, joins the parts
 * into a compound around the centre of mass, then creates the body and applies its settings. A
 * single static or trigger collider skips the parts and the mass and gets a body of its own shape.
 * Both paths share MakeShape and leave the shapes, meshes and body in the record.
 */
#include "engine/physics/body_builder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rotation_lock.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// Bullet damps by (1 - d)^dt each step; game engines by 1 - drag x dt. This d makes them the same.
float BulletDamping(float perSecond, float dt) {
  // The share of speed left after one step. Drag 0.5 at a step of 0.02 keeps 0.99, so d = 1 -
  // 0.99^50, about 0.395, and Bullet's (1 - 0.395)^0.02 gives 0.99 again.
  const float keep = std::clamp(1.f - perSecond * dt, 0.f, 1.f);
  if (keep <= 0.f) return 1.f;
  return 1.f - std::pow(keep, 1.f / dt);
}

// The cast relies on MakeShape giving no shape only for a mesh collider; a new collider type needs
// its own branch there first.
void ReportNoTriangles(PhysicsWorld& world, const Collider& c) {
  world.log().Error("physics: " + c.gameObject().name + ": " + static_cast<const MeshCollider&>(c).Problem() +
                    "; it collides with nothing");
}

}  // namespace

void BodyBuilder::ApplySettings(BodyRecord& r) {
  const Rigidbody& rb = *r.rigidbody;
  btRigidBody& bt = *r.bt;
  const float dt = world_.stepTime();
  bt.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
  // Locks start from the inverse inertia CreateBody saved, not from the body's current one, which
  // earlier locks may have changed.
  ApplyRotationLocks(bt, rb.constraints(), r.invInertia.x, r.invInertia.y, r.invInertia.z);
  if (rb.useGravity() && !rb.isKinematic()) {
    bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(Bt(world_.gravity()));
  } else {
    // Bullet gives the world's gravity to dynamic bodies without this flag when they are added or
    // that gravity is changed, so a zero alone would not last.
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }
}

float BodyBuilder::MakeParts(BodyRecord& r, std::vector<Part>& parts, Vector3& centroid) {
  const Transform& bodyT = r.rigidbody->transform();
  const Vector3 bodyPos = bodyT.position();
  const Quaternion toBody = glm::inverse(bodyT.rotation());
  r.childWatches.assign(r.colliders.size(), PoseWatch());
  float totalVolume = 0;
  centroid = Vector3(0);
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    Collider& c = *r.colliders[i];
    ColliderShape made = MakeShape(c);
    if (!made.shape) {
      ReportNoTriangles(world_, c);
      // The empty shape holds the collider's place, so that child indices in the compound still
      // match r.colliders.
      made.shape = new btEmptyShape();
    }
    const Quaternion rot = glm::normalize(toBody * c.transform().rotation());
    // MakeShape has already scaled the offset, so it is only rotated. With an unrotated body at x
    // = 10, a collider at x = 12 and an offset of (0, 1, 0), the part sits at (2, 1, 0).
    const Vector3 pos = toBody * (c.transform().position() - bodyPos) + rot * made.offset;
    parts.push_back({pos, rot, made.volume, made.shape});
    // A Bullet compound does not delete its children, so the record keeps the pointers.
    r.childShapes.push_back(made.shape);
    if (made.mesh) r.meshes.push_back(std::move(made.mesh));
    totalVolume += made.volume;
    centroid += pos * made.volume;
    r.childWatches[i].Capture(c.transform(), &bodyT);
  }
  // Volumes 1 at x = 0 and 3 at x = 4 put the centroid at 12 / 4 = 3. Without volume it is the
  // body's origin.
  centroid = totalVolume > 0 ? centroid / totalVolume : Vector3(0);
  return totalVolume;
}

// Each part's own inertia turned into the body's axes, moved to the centroid; products dropped.
Vector3 BodyBuilder::Inertia(const std::vector<Part>& parts, float mass, float totalVolume, const Vector3& centroid) {
  // With no volume to spread the mass over, a plain guess stands in: mass 10 gives 1 on each axis.
  // The negated test also catches NaN.
  if (!(totalVolume > 0)) return Vector3(0.1f) * mass;
  Vector3 sum(0);
  for (const Part& p : parts) {
    const float m = mass * p.volume / totalVolume;
    if (m <= 0) continue;
    btVector3 local;
    p.shape->calculateLocalInertia(m, local);
    const glm::mat3 R = glm::mat3_cast(p.rotation);
    const glm::mat3 I = R *
                        glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
                        glm::transpose(R);
    // Parallel axis rule: a part of mass 2 at d = (3, 0, 0) adds 18 about y and z and nothing
    // about x.
    const Vector3 d = p.position - centroid;
    sum += Vector3(I[0][0], I[1][1], I[2][2]) +
           m * Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
  }
  // Bullet reads an inertia of zero as infinite, which would stop the body turning about that
  // axis.
  return glm::max(sum, Vector3(1e-6f));
}

void BodyBuilder::CreateBody(BodyRecord& r, float mass, const Vector3& inertia, const Vector3& v, const Vector3& w) {
  Rigidbody& rb = *r.rigidbody;
  const Transform& bodyT = rb.transform();
  const Quaternion bodyRot = bodyT.rotation();
  const bool kinematic = rb.isKinematic();
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.shape, Bt(inertia));
  // Bullet's body origin is the centre of mass, so it starts at comOffset from the object; Build
  // shifts the child shapes back by the same amount.
  info.m_startWorldTransform = btTransform(Bt(bodyRot), Bt(bodyT.position() + bodyRot * r.comOffset));
  if (!r.colliders.empty()) {
    info.m_friction = r.colliders[0]->friction();
    info.m_restitution = r.colliders[0]->bounciness();
  }
  r.bt = new btRigidBody(info);
  // Stored as the base type because a void pointer must be cast back to the type it came from, and
  // both kinds of record are stored this way.
  r.bt->setUserPointer(static_cast<PhysicsRecord*>(&r));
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
    // A smallest half size of 0.5 starts the sweep at 0.25 of motion per step, with a sphere of
    // radius 0.3.
    r.bt->setCcdMotionThreshold(minHalf * 0.5f);
    r.bt->setCcdSweptSphereRadius(minHalf * 0.6f);
  }
  world_.AddToWorld(r);
}

void BodyBuilder::Build(BodyRecord& r) {
  Rigidbody& rb = *r.rigidbody;
  // The motion it had carries over to the rebuilt body.
  Vector3 v = rb.velocity_, w = rb.angularVelocity_;
  // A live Bullet body has the current motion, so it is read before TakeDown; the Rigidbody's own
  // values serve when there is none.
  if (r.bt) {
    v = Cr(r.bt->getLinearVelocity());
    w = Cr(r.bt->getAngularVelocity());
  }
  // Has to come before the new parts: MakeParts appends to childShapes and meshes, and CreateBody
  // overwrites r.bt.
  world_.TakeDown(r);

  // Drop the colliders that left.
  r.colliders.erase(std::remove(r.colliders.begin(), r.colliders.end(), nullptr), r.colliders.end());
  // Erasing shifts the later colliders down, so their child indices are written anew, in the order
  // the shapes are added below.
  for (size_t i = 0; i < r.colliders.size(); ++i) r.colliders[i]->child_ = static_cast<int>(i);

  std::vector<Part> parts;
  Vector3 centroid;
  const float totalVolume = MakeParts(r, parts, centroid);
  const Vector3 com = rb.automaticCenterOfMass_ ? centroid : rb.centerOfMass_;
  r.comOffset = com;

  auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()) + 1);
  for (const Part& p : parts) compound->addChildShape(btTransform(Bt(p.rotation), Bt(p.position - com)), p.shape);
  if (parts.empty()) {
    // Bullet needs a shape with a size; it meets nothing (see PhysicsWorld::AddToWorld).
    auto* placeholder = new btSphereShape(0.05f);
    r.childShapes.push_back(placeholder);
    compound->addChildShape(btTransform::getIdentity(), placeholder);
  }
  r.shape = compound;

  // Bullet treats mass 0 as immovable, which suits a kinematic body; the floor keeps a dynamic one
  // from becoming static.
  const float mass = rb.isKinematic() ? 0.f : std::max(rb.mass(), 1e-6f);
  const Vector3 inertia = rb.isKinematic() ? Vector3(0) : Inertia(parts, mass, totalVolume, centroid);
  CreateBody(r, mass, inertia, v, w);
  r.dirty = false;
  // Needs r.bt and r.invInertia, both set by CreateBody.
  ApplySettings(r);
  r.watch.Capture(rb.transform());
}

// The grid visits triangles in the order Bullet's tree holds them, so a ray that hits two at the same distance
// (on their shared edge) takes the one the tree would.
void BodyBuilder::BuildGrid(StaticRecord& r, btCollisionShape& meshShape) {
  auto* tree = static_cast<btBvhTriangleMeshShape&>(meshShape).getOptimizedBvh();
  std::vector<uint32_t> order(r.mesh->indices.size() / 3, 0);
  // Leaves are numbered as they are met: leaves holding triangles 2, 0, 1 give order = {1, 2, 0}.
  uint32_t next = 0;
  auto& nodes = tree->getQuantizedNodeArray();
  // The nodes in use are the root's subtree; the array has room for one more, which reads as a leaf.
  const int used = nodes.size() == 0       ? 0
                   : nodes[0].isLeafNode() ? 1
                                           : std::min(nodes[0].getEscapeIndex(), nodes.size());
  for (int i = 0; i < used; ++i)
    if (nodes[i].isLeafNode() && static_cast<size_t>(nodes[i].getTriangleIndex()) < order.size())
      order[static_cast<size_t>(nodes[i].getTriangleIndex())] = next++;
  r.grid = std::make_unique<TriangleGrid>();
  r.grid->Build(r.mesh->positions, r.mesh->indices, &order);
}

void BodyBuilder::Build(SingleRecord& r) {
  world_.TakeDown(r);
  // Cleared ahead of the early return, so a mesh without triangles does not stay marked for
  // rebuilding.
  r.dirty = false;
  Collider& c = *r.colliders[0];
  ColliderShape made = MakeShape(c);
  if (!made.shape) {
    ReportNoTriangles(world_, c);
    return;
  }
  r.shape = made.shape;
  r.mesh = std::move(made.mesh);
  auto* still = r.kind == PhysicsRecord::Kind::Static ? static_cast<StaticRecord*>(&r) : nullptr;
  if (still && r.mesh) BuildGrid(*still, *made.shape);
  r.comOffset = made.offset;
  const Transform& t = c.transform();
  const Quaternion rot = t.rotation();
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, r.shape);
  info.m_startWorldTransform = btTransform(Bt(rot), Bt(t.position() + rot * made.offset));
  info.m_friction = c.friction();
  info.m_restitution = c.bounciness();
  r.bt = new btRigidBody(info);
  r.bt->setUserPointer(static_cast<PhysicsRecord*>(&r));
  int flags = r.bt->getCollisionFlags();
  const bool rides = r.kind == PhysicsRecord::Kind::Trigger && static_cast<TriggerRecord&>(r).rider;
  // A static collider that has begun to move and a trigger with a rider are both kinematic to
  // Bullet, and are kept from falling asleep.
  const bool follows = (still && still->moving) || rides;
  if (follows) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.kind == PhysicsRecord::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.bt->setCollisionFlags(flags);
  if (follows) r.bt->setActivationState(DISABLE_DEACTIVATION);
  world_.AddToWorld(r);
  r.watch.Capture(t);
}

}  // namespace cr
