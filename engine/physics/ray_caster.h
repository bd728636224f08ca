#pragma once
// Inside the physics: rays. The static meshes' grids answer a short ray first (a race's wheels, hover pads and
// chase camera cast thousands a second); Bullet's own ray walk then looks only for something nearer, leaving
// out the meshes whose grid answered; it is not asked at all when nothing else it could find is near the ray.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_records.h"

class btVector3;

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
  // Whether Bullet's walk could meet anything the grids left to it: an object the ray may hit whose box in
  // Bullet's broadphase comes near the ray's box.
  bool OthersNear(const btVector3& from, const btVector3& to, float reach, uint32_t layerMask, bool hitTriggers,
                  const PhysicsRecord* ignore, bool skipDynamic) const;

  PhysicsWorld& world_;
  std::vector<StaticRecord*> grids_;  // the static meshes in the world with a TriangleGrid
  uint32_t rayCount_ = 0;
};

}  // namespace cr
