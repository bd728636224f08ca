#pragma once
// Inside the physics: the Bullet shape of a collider at its object's world scale.
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/physics_records.h"

class btCollisionShape;

namespace cr {

class Collider;

struct ColliderShape {
  btCollisionShape* shape = nullptr;  // the caller's to free
  std::unique_ptr<MeshData> mesh;     // what a mesh shape reads in place
  Vector3 offset{0, 0, 0};            // in the object's unscaled frame
  float volume = 0;
};

// Null shape only for a mesh with no triangles.
ColliderShape MakeShape(const Collider& c);

}  // namespace cr
