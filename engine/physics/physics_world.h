#pragma once
// Inside the physics (engine/physics sources only): the Bullet world and the records the components became in
// it. The world keeps the components' lists and the records; its rooms do the work: `BodyBuilder` makes
// Bullet objects from colliders, `StaticGroups` keeps the unmoving pieces in one compound per material,
// `TransformSync` carries poses between Transforms and Bullet around each step, `RayCaster` answers rays,
// `WheelSolver` drives the wheels and `ContactTracker` reports contacts.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/body_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/ray_caster.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_groups.h"
#include "engine/physics/transform_sync.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace cr {

class Collider;
class Component;
class ContactTracker;
class Logger;
class Scene;
class WheelCollider;
class WheelSolver;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }
  Logger& log() const;

  // Components come and go.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);          // rebuild
  void BodySettingsChanged(Rigidbody& rb);  // damping, gravity, locks
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);

  // Brings the Bullet world up to date with the components.
  void Prepare();
  // Something moved under a new parent or changed shape: which record holds which collider is decided again.
  void Reassign();

  // Body state; `rb` is registered.
  Vector3 Velocity(const Rigidbody& rb);
  void SetVelocity(Rigidbody& rb, const Vector3& v);
  Vector3 AngularVelocity(const Rigidbody& rb);
  void SetAngularVelocity(Rigidbody& rb, const Vector3& w);
  Vector3 WorldCenterOfMass(const Rigidbody& rb);
  void AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode);
  void AddForceAtPosition(Rigidbody& rb, const Vector3& force, const Vector3& worldPoint, ForceMode mode);
  void AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode);

  // `ignore`: a record whose colliders the ray passes through (a wheel's own body); `skipDynamic`: the ray
  // passes through every dynamic body.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                    bool hitTriggers, const PhysicsRecord* ignore = nullptr, bool skipDynamic = false);
  bool raysHitTriggers() const;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  float stepTime() const { return lastDt_; }  // of the last step (the next one's, until it comes)

  void Step(float dt);
  // After each frame's Update: how far the kinematic movers went this frame.
  void AfterFrame(float dt);

  // For the rooms.
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  const std::vector<std::unique_ptr<PhysicsRecord>>& records() const { return records_; }
  template <class R>
  R& NewRecord();
  // Into the Bullet world with the broadphase group of its kind; out of it.
  void AddToWorld(PhysicsRecord& r);
  void RemoveFromWorld(PhysicsRecord& r);
  // Out of the Bullet world, with its Bullet object and shapes freed.
  void TakeDown(PhysicsRecord& r);
  void DestroyRecord(PhysicsRecord& r);

 private:
  void AssignColliders();
  Rigidbody* BodyAbove(const Component& c) const;
  BodyRecord& BodyRecordOf(Rigidbody& rb);
  void AddRecord(std::unique_ptr<PhysicsRecord> r);
  void Detach(Collider& c);
  PhysicsRecord* LiveRecord(const Rigidbody& rb);
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  Scene& scene_;
  Vector3 gravity_{0, -9.81f, 0};
  btDefaultCollisionConfiguration* config_ = nullptr;
  btCollisionDispatcher* dispatcher_ = nullptr;
  btBroadphaseInterface* broadphase_ = nullptr;
  btSequentialImpulseConstraintSolver* solver_ = nullptr;
  btDiscreteDynamicsWorld* world_ = nullptr;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> hullOverMesh_, meshUnderHull_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  std::vector<std::unique_ptr<PhysicsRecord>> records_;
  BodyBuilder builder_;
  StaticGroups groups_;
  TransformSync sync_;
  RayCaster rays_;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<WheelSolver> wheelSolver_;
  bool topologyDirty_ = false;
  bool anyDirty_ = false;
  uint32_t nextColliderId_ = 1;
  float lastDt_ = 0.02f;
};

template <class R>
R& PhysicsWorld::NewRecord() {
  auto owned = std::make_unique<R>();
  R& r = *owned;
  AddRecord(std::move(owned));
  return r;
}

}  // namespace cr
