#pragma once
// The scene's physics: one Bullet world per scene, stepped once per runtime fixed step (0.02 s, no
// sub-steps), then the trigger and collision callbacks. Reach it as scene().Service<Physics>().
//
// Events: OnTriggerEnter once when a trigger and a non-trigger collider begin to overlap (one of them on a
// Rigidbody); OnCollisionEnter once when two colliders begin to touch (one of them on a dynamic body). Both go
// to the behaviours on the two colliders' objects and on their bodies' objects; two triggers never report each
// other; an object deactivated during a step gets no further events of that step.
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene.h"

namespace cr {

class PhysicsWorld;

class Physics final : public SceneService {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(Scene& scene);
  ~Physics() override;

  // The nearest collider along the ray within maxDistance whose object's layer is in layerMask (one bit per
  // layer). Triggers count only when the project's "raysHitTriggers" is true.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                    int layerMask = kAllLayers);
  // The same, leaving out the colliders on dynamic bodies: it finds only what the physics does not move (the
  // road, the scenery, pieces moved by code), never a car or a crate.
  std::optional<RaycastHit> RaycastGround(const Vector3& origin, const Vector3& direction,
                                          float maxDistance = kInfinity, int layerMask = kAllLayers);

  Vector3 gravity() const;
  void SetGravity(const Vector3& value);

  void FixedStep(float dt) override;
  void AfterUpdate() override;

  // For the physics components.
  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace cr
