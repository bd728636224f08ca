#pragma once
// Inside the physics: rays. The static meshes' grids answer a short ray first (a race's wheels, hover pads and
// chase camera cast thousands a second); Bullet's own ray walk then looks only for something nearer, leaving
// out the meshes whose grid answered.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_records.h"

namespace cr {

class PhysicsWorld;

class RayCaster {
 public:
  explicit RayCaster(PhysicsWorld& world) : world_(world) {}

  // The world is up to date. `ignore`: a record whose colliders the ray passes through; `skipDynamic`: it passes
  // through every dynamic body too.
  std::optional<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                 bool hitTriggers, const PhysicsRecord* ignore, bool skipDynamic = false);

  // A static mesh with a grid enters or leaves the world.
  void AddGrid(StaticRecord& r);
  void RemoveGrid(StaticRecord& r);

 private:
  PhysicsWorld& world_;
  std::vector<StaticRecord*> grids_;  // the static meshes in the world with a TriangleGrid
  uint32_t rayCount_ = 0;
};

}  // namespace cr
