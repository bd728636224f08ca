#pragma once
// What a collision or a ray reports. The pointers are valid during the callback (or until the next physics
// step for a ray hit); keep a Ref<> to hold on to anything longer.
#include <vector>

#include "engine/core/math.h"

namespace cr {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  // Points from the other collider toward this one: the direction that pushes this side out.
  Vector3 normal{0, 1, 0};
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while the shapes overlap
};

// A collision as one side sees it: `collider` and `rigidbody` are the other side's.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the other side is static
  std::vector<ContactPoint> contacts;
  // This side's velocity minus the other's at the first contact, just before they met.
  Vector3 relativeVelocity{0, 0, 0};

  float relativeSpeed() const { return glm::length(relativeVelocity); }
  GameObject* gameObject() const;
  Transform* transform() const;
};

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

}  // namespace cr
