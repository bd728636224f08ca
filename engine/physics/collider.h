#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody on its object or above it; all the
// colliders of one body move as one compound. A collider with no body above it is static until its object
// moves, after which it behaves as a kinematic body (it carries and pushes what touches it).
// Sizes are in the object's local units and scale with it; the layer is the object's.
// Change shapes through the setters: the physics rebuilds what holds the collider at the next step.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class BodyBuilder;
class Rigidbody;
class ContactTracker;
class PhysicsWorld;
class StaticGroups;
class WheelSolver;
class TypeRegistry;
struct PhysicsRecord;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports OnTriggerEnter instead of colliding. Whether rays see triggers is the project setting
  // "raysHitTriggers".
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);
  // Offset of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  // Surface material; a contact combines both sides' values by multiplying them.
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }

  // The body this collider moves with, or null for a static one (as of the last physics update).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // A shape parameter changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class BodyBuilder;
  friend class StaticGroups;
  friend class ContactTracker;
  friend class WheelSolver;
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  bool isTrigger_ = false;
  Vector3 center_{0, 0, 0};
  float friction_ = 0.6f;
  float bounciness_ = 0;

  // Kept by the physics world while the collider is live.
  PhysicsWorld* world_ = nullptr;
  PhysicsRecord* record_ = nullptr;
  int child_ = -1;   // index in its body's compound
  int slot_ = -1;    // index in the world's collider list
  uint32_t id_ = 0;  // names the collider in contact pairs
};

class BoxCollider final : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& value);

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  float radius_ = 0.5f;
};

// A cylinder with half-sphere ends; `height` includes the ends. `direction`: 0 x, 1 y, 2 z.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  int direction() const { return direction_; }

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace cr
