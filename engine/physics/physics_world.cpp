/*
 * Keeps Bullet's world matched to the scene's registered colliders, bodies and wheels. Changes are
 * noted in two flags: topologyDirty_ asks for colliders to be shared out among records again,
 * anyDirty_ for dirty records to be rebuilt. Prepare does both, in that order, and rays, forces
 * and velocity calls run it first, so many changes cost one rebuild. Step synchronises, runs the
 * wheels and the simulation, synchronises again and then delivers contacts. records_ owns the
 * records, while components hold plain pointers to them, so a record must go through
 * DestroyRecord, which clears those pointers.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/physics/broadphase_groups.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/hull_over_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/press_release.h"
#include "engine/physics/rotation_lock.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_solver.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace cr {

// Bullet does not take ownership of the parts handed to it, nor of the two create functions, so
// all of them must outlive their users.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), builder_(*this), groups_(*this), sync_(*this, groups_), rays_(*this) {
  btDefaultCollisionConstructionInfo configInfo;
  // The dispatcher's pool hands out slots of one size, unchecked: make ours fit.
  configInfo.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(HullOverMeshAlgorithm));
  config_ = new btDefaultCollisionConfiguration(configInfo);
  dispatcher_ = new btCollisionDispatcher(config_);
  // There are two because Bullet looks up an algorithm by the ordered pair of shape types; the
  // flag is true for the mesh-first order.
  hullOverMesh_ = std::make_unique<HullOverMeshAlgorithm::CreateFunc>(false);
  meshUnderHull_ = std::make_unique<HullOverMeshAlgorithm::CreateFunc>(true);
  dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, hullOverMesh_.get());
  dispatcher_->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, meshUnderHull_.get());
  broadphase_ = new btDbvtBroadphase();
  solver_ = new btSequentialImpulseConstraintSolver();
  world_ = new PressReleasingWorld(dispatcher_, broadphase_, solver_, config_);
  world_->setGravity(Bt(gravity_));
  // Sleeping statics keep their boxes; what we move ourselves is updated one by one.
  world_->setForceUpdateAllAabbs(false);
  scene_.TrackTransformChanges();
  contacts_ = std::make_unique<ContactTracker>(*this);
  wheelSolver_ = std::make_unique<WheelSolver>(*this);
}

// Records go first, while the world they must leave still exists, and from the back, so none has
// to change slot. Components still registered get a null world and slot -1, as if removed. The
// world is deleted before the parts it uses.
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

Logger& PhysicsWorld::log() const { return scene_.context().log; }

bool PhysicsWorld::raysHitTriggers() const { return scene_.context().project.raysHitTriggers; }

// ---- registration ----

template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T& item) {
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

// Removes in constant time by moving the last entry into the gap: with slots 0 to 4, removing 1
// puts entry 4 at 1. slot_ is set to -1 last, because when the item is itself the last entry the
// move writes its old index back.
template <class T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.slot_ < 0) return;
  const size_t i = static_cast<size_t>(item.slot_);
  list[i] = list.back();
  list[i]->slot_ = static_cast<int>(i);
  list.pop_back();
  item.slot_ = -1;
}

// slot_ doubles as the mark of being registered, so a second call does nothing. A collider that
// was removed and comes back gets a new id.
void PhysicsWorld::AddCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  c.world_ = this;
  c.id_ = nextColliderId_++;
  AddTo(colliders_, c);
  topologyDirty_ = true;
}

// Detach comes first, while record_ and child_ still tell where the collider sits. Other colliders
// keep their records, so no reassignment is asked for.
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

// The loop over records_ runs backwards because DestroyRecord fills the gap with the last record:
// destroying 2 of five moves record 4 to 2, and 4 has been looked at already.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  if (rb.record_) {
    // Keep the motion for when the body comes back.
    if (btRigidBody* bt = rb.record_->bt) {
      rb.velocity_ = Cr(bt->getLinearVelocity());
      rb.angularVelocity_ = Cr(bt->getAngularVelocity());
    }
    // The body's colliders stay registered without a record; the next AssignColliders gives them
    // to a body further up or makes them static.
    DestroyRecord(*rb.record_);
  }
  // Triggers riding on it are placed again.
  for (size_t i = records_.size(); i-- > 0;)
    if (records_[i]->kind == PhysicsRecord::Kind::Trigger && records_[i]->attachedBody() == &rb)
      DestroyRecord(*records_[i]);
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
  BodyRecord* r = rb.record_;
  // A dirty record is left alone, since a rebuild is due before its next use.
  if (!r || !r->bt || r->dirty) return;
  builder_.ApplySettings(*r);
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
  // Bullet keeps gravity per body as well as on the world, so the bodies' settings are applied
  // again once the world has the new value.
  for (Rigidbody* rb : bodies_) BodySettingsChanged(*rb);
}

// ---- records ----

void PhysicsWorld::AddRecord(std::unique_ptr<PhysicsRecord> r) {
  r->slot = static_cast<int>(records_.size());
  records_.push_back(std::move(r));
  anyDirty_ = true;
}

BodyRecord& PhysicsWorld::BodyRecordOf(Rigidbody& rb) {
  if (!rb.record_) {
    auto& r = NewRecord<BodyRecord>();
    r.rigidbody = &rb;
    rb.record_ = &r;
  }
  return *rb.record_;
}

void PhysicsWorld::RemoveFromWorld(PhysicsRecord& r) {
  if (r.bt && r.bt->isInWorld()) world_->removeRigidBody(r.bt);
  if (r.kind == PhysicsRecord::Kind::Static) rays_.RemoveGrid(static_cast<StaticRecord&>(r));
}

// Bullet pairs two objects only when each one's group is in the other's mask. With the starting
// values, a static collider and a trigger on a body name each other and meet; a static collider
// and a kinematic body do not, as kStatic is missing from the kinematic mask.
void PhysicsWorld::AddToWorld(PhysicsRecord& r) {
  int group = kStatic, mask = kDynamic | kBodyTrigger;
  switch (r.kind) {
    case PhysicsRecord::Kind::Body:
      if (static_cast<BodyRecord&>(r).rigidbody->isKinematic())
        group = kKinematic, mask = kDynamic | kStaticTrigger | kBodyTrigger;
      else
        group = kDynamic, mask = kEverything;
      // A body with no solid collider meets nothing; its triggers ride on it.
      if (std::none_of(r.colliders.begin(), r.colliders.end(), [](Collider* c) { return c != nullptr; })) mask = 0;
      break;
    case PhysicsRecord::Kind::Static:
      if (static_cast<StaticRecord&>(r).moving) group = kKinematic, mask = kDynamic | kStaticTrigger | kBodyTrigger;
      break;
    case PhysicsRecord::Kind::StaticGroup:
      break;
    case PhysicsRecord::Kind::Trigger:
      // No trigger's mask has a trigger group in it: two triggers never meet, so never report each other.
      if (static_cast<TriggerRecord&>(r).rider)
        group = kBodyTrigger, mask = kStatic | kDynamic | kKinematic;
      else
        group = kStaticTrigger, mask = kDynamic | kKinematic;
      break;
  }
  world_->addRigidBody(r.bt, group, mask);
  if (r.kind == PhysicsRecord::Kind::Static) rays_.AddGrid(static_cast<StaticRecord&>(r));
}

// The world must let go of bt before it is deleted, and bt points at the shapes until it is gone.
// The record and its links to colliders stay, so it can be built again.
void PhysicsWorld::TakeDown(PhysicsRecord& r) {
  RemoveFromWorld(r);
  delete r.bt;
  r.bt = nullptr;
  r.FreeShapes();
}

void PhysicsWorld::DestroyRecord(PhysicsRecord& r) {
  TakeDown(r);
  for (Collider* c : r.colliders)
    if (c && c->record_ == &r) c->record_ = nullptr, c->child_ = -1;
  if (r.kind == PhysicsRecord::Kind::Body) {
    auto& body = static_cast<BodyRecord&>(r);
    for (WheelCollider* w : body.wheels) w->body_ = nullptr;
    if (body.rigidbody && body.rigidbody->record_ == &body) body.rigidbody->record_ = nullptr;
  }
  if (r.kind == PhysicsRecord::Kind::StaticGroup) groups_.Forget(static_cast<StaticGroupRecord&>(r));
  const size_t i = static_cast<size_t>(r.slot);
  // Keeps the record alive to the end of the function, so r stays valid. The test below matters
  // for the last record: its own emptied place would otherwise be read through a null pointer.
  std::unique_ptr<PhysicsRecord> owned = std::move(records_[i]);
  if (i + 1 < records_.size()) {
    records_[i] = std::move(records_.back());
    records_[i]->slot = static_cast<int>(i);
  }
  records_.pop_back();
}

// In a shared record the place becomes null and is not erased, so the other child indices stay
// right until the rebuild: taking 1 out of three leaves the last at 2. A record of one collider is
// destroyed outright.
void PhysicsWorld::Detach(Collider& c) {
  PhysicsRecord* r = c.record_;
  if (!r) return;
  if (r->kind == PhysicsRecord::Kind::Body || r->kind == PhysicsRecord::Kind::StaticGroup) {
    r->colliders[static_cast<size_t>(c.child_)] = nullptr;
    r->dirty = true;
    anyDirty_ = true;
    c.record_ = nullptr;
    c.child_ = -1;
  } else {
    DestroyRecord(*r);
  }
}

// A Rigidbody not registered with this world is passed over, so its colliders go to the next
// registered one above or count as static.
Rigidbody* PhysicsWorld::BodyAbove(const Component& c) const {
  for (GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this && rb->slot_ >= 0) return rb;
  return nullptr;
}

// Colliders whose record still suits them are left untouched, so a small change rebuilds little.
// Body records are made first, so a body without colliders has one too.
void PhysicsWorld::AssignColliders() {
  topologyDirty_ = false;
  for (Rigidbody* rb : bodies_) BodyRecordOf(*rb);
  for (Collider* c : colliders_) {
    Rigidbody* rb = BodyAbove(*c);
    PhysicsRecord* now = c->record_;
    if (c->isTrigger()) {
      if (now && now->kind == PhysicsRecord::Kind::Trigger && now->attachedBody() == rb) continue;
      Detach(*c);
      auto& r = NewRecord<TriggerRecord>();
      r.colliders = {c};
      r.rider = rb;
      c->record_ = &r;
      c->child_ = 0;
    } else if (rb) {
      BodyRecord& body = BodyRecordOf(*rb);
      if (now == &body) continue;
      Detach(*c);
      c->record_ = &body;
      // With three entries, emptied places included, the collider becomes child 3.
      c->child_ = static_cast<int>(body.colliders.size());
      body.colliders.push_back(c);
      body.dirty = true;
    } else {
      // Either static kind is kept: a collider that left its group for its own record must not be
      // put back.
      if (now && (now->kind == PhysicsRecord::Kind::Static || now->kind == PhysicsRecord::Kind::StaticGroup)) continue;
      Detach(*c);
      // Meshes keep their own record: Bullet names a mesh's triangle, not its place in a compound.
      if (!dynamic_cast<MeshCollider*>(c)) {
        StaticGroupRecord& group = groups_.For(*c);
        c->record_ = &group;
        c->child_ = static_cast<int>(group.colliders.size());
        group.colliders.push_back(c);
        group.dirty = true;
        continue;
      }
      auto& r = NewRecord<StaticRecord>();
      r.colliders = {c};
      c->record_ = &r;
      c->child_ = 0;
    }
  }
  // The wheel lists are filled anew below, so without this a wheel would be listed twice.
  for (auto& r : records_)
    if (r->kind == PhysicsRecord::Kind::Body) static_cast<BodyRecord&>(*r).wheels.clear();
  for (WheelCollider* w : wheels_) {
    Rigidbody* rb = BodyAbove(*w);
    w->body_ = rb ? &BodyRecordOf(*rb) : nullptr;
    if (w->body_) w->body_->wheels.push_back(w);
  }
  anyDirty_ = true;
}

void PhysicsWorld::Prepare() {
  if (topologyDirty_) AssignColliders();
  if (!anyDirty_) return;
  // Cleared before the builds, so a request raised during one is kept for the next call.
  anyDirty_ = false;
  for (size_t i = 0; i < records_.size(); ++i) {
    PhysicsRecord& r = *records_[i];
    if (!r.dirty) continue;
    switch (r.kind) {
      case PhysicsRecord::Kind::Body:
        builder_.Build(static_cast<BodyRecord&>(r));
        break;
      case PhysicsRecord::Kind::StaticGroup:
        groups_.Build(static_cast<StaticGroupRecord&>(r));
        break;
      case PhysicsRecord::Kind::Static:
      case PhysicsRecord::Kind::Trigger:
        builder_.Build(static_cast<SingleRecord&>(r));
        break;
    }
  }
}

void PhysicsWorld::Reassign() {
  topologyDirty_ = true;
  anyDirty_ = true;
  Prepare();
}

// ---- stepping ----

void PhysicsWorld::AfterFrame(float dt) { sync_.AfterFrame(dt); }

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  // Going from 0.02 to 0.01 applies the settings of all bodies again; differences up to 0.000001
  // count as rounding.
  if (std::fabs(dt - lastDt_) > 1e-6f) {
    lastDt_ = dt;
    for (Rigidbody* rb : bodies_) BodySettingsChanged(*rb);
  }
  sync_.BeforeStep();
  for (auto& owned : records_)
    if (owned->dynamic())
      HoldRotationLocks(*owned->bt, static_cast<BodyRecord&>(*owned).rigidbody->constraints());
  wheelSolver_->Step(dt);
  // Read after the wheels have acted and before Bullet resolves contacts, which changes these
  // speeds.
  for (auto& owned : records_) {
    PhysicsRecord& r = *owned;
    if (!r.bt) continue;
    r.preVelocity = Cr(r.bt->getLinearVelocity());
    r.preAngularVelocity = Cr(r.bt->getAngularVelocity());
    r.preCenter = Cr(r.bt->getCenterOfMassPosition());
  }
  // With 0 as the sub-step limit Bullet runs one step of exactly dt, and neither saves up nor
  // interpolates time.
  world_->stepSimulation(dt, 0, dt);
  sync_.AfterStep();
  contacts_->Collect();
  contacts_->Deliver();
}

// ---- bodies ----

PhysicsRecord* PhysicsWorld::LiveRecord(const Rigidbody& rb) {
  // A body added or changed since the last use gets its Bullet object here. On null, the getters
  // fall back on what the Rigidbody itself stores.
  Prepare();
  return rb.record_ && rb.record_->bt ? rb.record_ : nullptr;
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) {
  PhysicsRecord* r = LiveRecord(rb);
  return r ? Cr(r->bt->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
  // Stored in each case, but Velocity reads it back only while there is no Bullet body.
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
  // The offset is turned with the object: (1, 0, 0) at position (0, 1, 0), turned half round y,
  // gives (-1, 1, 0).
  return rb.transform().position() + rb.transform().rotation() * rb.centerOfMass();
}

void PhysicsWorld::AddForce(Rigidbody& rb, const Vector3& f, ForceMode mode) {
  PhysicsRecord* r = LiveRecord(rb);
  if (!r || !r->dynamic()) return;
  // Bullet sums up forces and applies them over the next step. An impulse changes the velocity at
  // once: 10 on a mass of 2 adds 5.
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
  r->CentrePose(com, rot);
  // Bullet takes the arm from the centre of mass, not a world point. With p at (0, 2, 0) and the
  // centre at (0, 1, 0) the arm is (0, 1, 0), and a force of (1, 0, 0) gives a torque of (0, 0,
  // -1).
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

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                int layerMask, bool hitTriggers, const PhysicsRecord* ignore,
                                                bool skipDynamic) {
  // Pending changes are built first, so a collider added just before the call can be hit.
  Prepare();
  return rays_.Cast(origin, direction, maxDistance, layerMask, hitTriggers, ignore, skipDynamic);
}

}  // namespace cr
