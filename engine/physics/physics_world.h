#pragma once
// Inside the physics (engine/physics sources only): the Bullet world and what each component became in it.
// Bullet's types are only named here; the sources include Bullet.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/pose_watch.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/triangle_grid.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btStridingMeshInterface;

namespace cr {

class Collider;
class ContactTracker;
class GameObject;
class Transform;
class Scene;
class WheelCollider;
class WheelSolver;

// Triangle data that a Bullet mesh shape reads in place.
struct MeshData {
  std::vector<float> positions;  // x, y, z per vertex, scaled
  std::vector<int> indices;
  btStridingMeshInterface* view = nullptr;
};

// One object in the Bullet world.
struct PhysicsRecord {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  btRigidBody* bt = nullptr;
  btCollisionShape* shape = nullptr;           // what bt holds (a body's compound)
  std::vector<btCollisionShape*> childShapes;  // a body's compound children
  std::vector<std::unique_ptr<MeshData>> meshes;
  // A static mesh: its triangles by cell, for short rays (while in the world, listed in the world's grids).
  std::unique_ptr<TriangleGrid> grid;
  int gridSlot = -1;
  uint32_t gridRay = 0;  // the last ray the grid answered, which Bullet then leaves out
  // A body: compound child index -> collider (null once the collider left). Static, trigger: the one collider.
  std::vector<Collider*> colliders;
  // A body: its component. A trigger: the body it rides on (null for a static trigger).
  Rigidbody* rigidbody = nullptr;
  PoseWatch watch;                      // the object's pose up to the root
  std::vector<PoseWatch> childWatches;  // a body: each collider's pose below the body's object
  std::vector<WheelCollider*> wheels;   // a body: its wheels
  Vector3 comOffset{0, 0, 0};           // a body: centre of mass in the object's unscaled frame
  Vector3 invInertia{0, 0, 0};          // a body: its own inverse inertia, before any rotation lock
  // A static group: the scene's unmoving primitive colliders of one material in one compound, so that thousands
  // of them are one object to Bullet. `colliders` and `childWatches` go by compound child index.
  bool group = false;
  float friction = 0, bounciness = 0;  // a group's material
  // A group watches each transform its colliders hang from once (pieces share parents), in one flat list, so
  // the check for code moving a piece reads little memory per piece.
  struct GroupLink {
    const Transform* transform;
    const GameObject* parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<GroupLink> groupLinks;
  std::vector<std::vector<uint32_t>> groupBelow;  // per link: the compound children at or under it
  bool dirty = true;                              // rebuild before the next use
  bool moving = false;                            // a static collider whose object moved: now kinematic
  int slot = -1;                                  // index in the world's record list
  // A kinematic mover's motion over the last frame: its speed as the frames move it, not as the steps see it.
  bool frameTracked = false;
  Vector3 framePosition{0, 0, 0}, frameVelocity{0, 0, 0}, frameAngularVelocity{0, 0, 0};
  Quaternion frameRotation{1, 0, 0, 0};
  // Just before the step, for the relative speed of new contacts.
  Vector3 preVelocity{0, 0, 0}, preAngularVelocity{0, 0, 0}, preCenter{0, 0, 0};

  bool dynamic() const;  // a body that forces move
  bool mover() const;    // moves as its Transform says: a kinematic body or a moved static collider
  Collider* ColliderAt(int partId, int index) const;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }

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

  // Body state; `rb` is registered.
  Vector3 Velocity(const Rigidbody& rb);
  void SetVelocity(Rigidbody& rb, const Vector3& v);
  Vector3 AngularVelocity(const Rigidbody& rb);
  void SetAngularVelocity(Rigidbody& rb, const Vector3& w);
  Vector3 WorldCenterOfMass(const Rigidbody& rb);
  Vector3 PointVelocity(const Rigidbody& rb, const Vector3& worldPoint);
  void AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode);
  void AddForceAtPosition(Rigidbody& rb, const Vector3& force, const Vector3& worldPoint, ForceMode mode);
  void AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode);

  // `ignore`: a record whose colliders the ray passes through (a wheel's own body).
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                    bool hitTriggers, const PhysicsRecord* ignore = nullptr);
  bool raysHitTriggers() const;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);

  void Step(float dt);
  // After each frame's Update: how far the kinematic movers went this frame.
  void AfterFrame(float dt);

  btDiscreteDynamicsWorld& bullet() { return *world_; }
  const std::vector<std::unique_ptr<PhysicsRecord>>& records() const { return records_; }

 private:
  void AssignColliders();
  Rigidbody* BodyAbove(const Component& c) const;
  PhysicsRecord& BodyRecord(Rigidbody& rb);
  PhysicsRecord& NewRecord(PhysicsRecord::Kind kind);
  void DestroyRecord(PhysicsRecord& r);
  void Detach(Collider& c);
  void BuildBody(PhysicsRecord& r);
  void BuildSingle(PhysicsRecord& r);  // a static or trigger record
  void BuildGroup(PhysicsRecord& r);
  PhysicsRecord& StaticGroup(const Collider& c);
  void LeaveGroup(PhysicsRecord& group, size_t child, bool moved);
  // BuildBody's phases.
  void TakeDown(PhysicsRecord& r);
  struct BodyPart;
  float MakeParts(PhysicsRecord& r, std::vector<BodyPart>& parts, Vector3& centroid);
  Vector3 BodyInertia(const std::vector<BodyPart>& parts, float mass, float totalVolume, const Vector3& centroid);
  void CreateBody(PhysicsRecord& r, float mass, const Vector3& inertia, const Vector3& velocity,
                  const Vector3& angularVelocity);
  void RemoveFromWorld(PhysicsRecord& r);
  void AddToWorld(PhysicsRecord& r);
  void SyncBeforeStep();
  // Grouped colliders under a transform that code changed: they leave the group, or it is rebuilt.
  bool CheckGroups(std::vector<std::pair<PhysicsRecord*, size_t>>& leaving);
  void SyncAfterStep();
  void PlaceFromTransform(PhysicsRecord& r);
  PhysicsRecord* LiveRecord(const Rigidbody& rb);
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);
  void WriteTransform(PhysicsRecord& r);

  Scene& scene_;
  Vector3 gravity_{0, -9.81f, 0};
  btDefaultCollisionConfiguration* config_ = nullptr;
  btCollisionDispatcher* dispatcher_ = nullptr;
  btBroadphaseInterface* broadphase_ = nullptr;
  btSequentialImpulseConstraintSolver* solver_ = nullptr;
  btDiscreteDynamicsWorld* world_ = nullptr;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  std::vector<std::unique_ptr<PhysicsRecord>> records_;
  std::vector<PhysicsRecord*> groups_;  // the static groups, one per material
  // Every transform a static group watches -> (group, link): a step looks only at the transforms that changed.
  std::unordered_map<const Transform*, std::vector<std::pair<PhysicsRecord*, uint32_t>>> groupLinkOf_;
  bool groupLinksStale_ = false;
  std::vector<PhysicsRecord*> grids_;   // the static meshes in the world with a TriangleGrid
  uint32_t rayCount_ = 0;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<WheelSolver> wheelSolver_;
  bool topologyDirty_ = false;
  bool anyDirty_ = false;
  uint32_t nextColliderId_ = 1;
  float lastDt_ = 0.02f;
};

}  // namespace cr
