#pragma once
// Inside the physics: what each component became in the Bullet world, one record type per kind of object.
// The Bullet object's user pointer is its record. Bullet's types are only named here; the sources include it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/pose_watch.h"
#include "engine/physics/triangle_grid.h"

class btCollisionShape;
class btRigidBody;
class btStridingMeshInterface;

namespace cr {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class WheelCollider;

// Triangle data that a Bullet mesh shape reads in place.
struct MeshData {
  std::vector<float> positions;  // x, y, z per vertex, scaled
  std::vector<int> indices;
  btStridingMeshInterface* view = nullptr;
};

// What every record has: its Bullet object and its place in the world's list.
struct PhysicsRecord {
  enum class Kind {
    Body,         // a Rigidbody and the colliders it carries: BodyRecord
    Static,       // one static collider (a mesh, or one that left its group): StaticRecord
    Trigger,      // one trigger collider, alone or riding on a body: TriggerRecord
    StaticGroup,  // the unmoving primitive colliders of one material: StaticGroupRecord
  };

  explicit PhysicsRecord(Kind k) : kind(k) {}
  virtual ~PhysicsRecord() = default;
  PhysicsRecord(const PhysicsRecord&) = delete;
  PhysicsRecord& operator=(const PhysicsRecord&) = delete;

  const Kind kind;
  btRigidBody* bt = nullptr;
  btCollisionShape* shape = nullptr;  // what bt holds
  // A body or a group: compound child index -> collider (null once the collider left). Otherwise the one collider.
  std::vector<Collider*> colliders;
  Vector3 comOffset{0, 0, 0};  // where bt's origin sits in the object's unscaled frame
  PoseWatch watch;             // the object's pose up to the root
  bool dirty = true;           // rebuild before the next use
  int slot = -1;               // index in the world's record list
  // A kinematic mover's motion over the last frame: its speed as the frames move it, not as the steps see it.
  bool frameTracked = false;
  Vector3 framePosition{0, 0, 0}, frameVelocity{0, 0, 0}, frameAngularVelocity{0, 0, 0};
  Quaternion frameRotation{1, 0, 0, 0};
  // Just before the step, for the relative speed of new contacts.
  Vector3 preVelocity{0, 0, 0}, preAngularVelocity{0, 0, 0}, preCenter{0, 0, 0};

  bool dynamic() const;  // a body that forces move
  bool mover() const;    // moves as its Transform says: a kinematic body or a moved static collider
  // The collider Bullet's part and index name (a compound child, or a triangle of a mesh).
  Collider* ColliderAt(int partId, int index) const;
  // The body a collider of this record moves with: a body's own, a trigger's rider; null for static ones.
  Rigidbody* attachedBody() const;
  // The Transform that places bt (a body's object, a single collider's object); not for a group.
  const Transform& source() const;
  // The centre-of-mass pose as that Transform has it now.
  void CentrePose(Vector3& position, Quaternion& rotation) const;
  // Frees the shapes (and the mesh data they read) that bt held; bt itself is gone already.
  virtual void FreeShapes() = 0;
};

struct BodyRecord final : PhysicsRecord {
  BodyRecord() : PhysicsRecord(Kind::Body) {}
  void FreeShapes() override;

  Rigidbody* rigidbody = nullptr;
  std::vector<btCollisionShape*> childShapes;  // the compound's children
  std::vector<std::unique_ptr<MeshData>> meshes;
  std::vector<PoseWatch> childWatches;  // each collider's pose below the body's object
  std::vector<WheelCollider*> wheels;
  Vector3 invInertia{0, 0, 0};  // its own inverse inertia, before any rotation lock
};

// A record of one collider with its own shape.
struct SingleRecord : PhysicsRecord {
  using PhysicsRecord::PhysicsRecord;
  void FreeShapes() override;

  std::unique_ptr<MeshData> mesh;
};

struct StaticRecord final : SingleRecord {
  StaticRecord() : SingleRecord(Kind::Static) {}
  void FreeShapes() override;

  bool moving = false;  // its object moved: now kinematic
  // A static mesh: its triangles by cell, for short rays (while in the world, listed with the ray caster).
  std::unique_ptr<TriangleGrid> grid;
  int gridSlot = -1;
  uint32_t gridRay = 0;  // the last ray the grid answered, which Bullet then leaves out
};

struct TriggerRecord final : SingleRecord {
  TriggerRecord() : SingleRecord(Kind::Trigger) {}

  Rigidbody* rider = nullptr;  // the body it rides on; null for a trigger that stands still
};

// The scene's unmoving primitive colliders of one material in one compound, so that thousands of them are one
// object to Bullet. `colliders` goes by compound child index.
struct StaticGroupRecord final : PhysicsRecord {
  StaticGroupRecord() : PhysicsRecord(Kind::StaticGroup) {}
  void FreeShapes() override;

  std::vector<btCollisionShape*> childShapes;
  float friction = 0, bounciness = 0;
  // Each transform its colliders hang from, once (pieces share parents), in one flat list, so the check for
  // code moving a piece reads little memory per piece.
  struct Link {
    const Transform* transform;
    const GameObject* parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Link> links;
  std::vector<std::vector<uint32_t>> below;  // per link: the compound children at or under it
};

}  // namespace cr
