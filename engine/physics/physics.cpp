/*
 * Forwards the scene's physics calls to its PhysicsWorld, and looks up the object, body and
 * transform behind a collision or ray hit.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"

namespace cr {

Physics::Physics(Scene& scene) : world_(std::make_unique<PhysicsWorld>(scene)) {}

// Defined here, where PhysicsWorld is a complete type, as the unique_ptr needs to delete it.
Physics::~Physics() = default;

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask) {
  return world_->Raycast(origin, direction, maxDistance, layerMask, world_->raysHitTriggers());
}

std::optional<RaycastHit> Physics::RaycastGround(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask) {
  // The final true is what leaves out colliders on dynamic bodies; otherwise this is the same
  // query as Raycast().
  return world_->Raycast(origin, direction, maxDistance, layerMask, world_->raysHitTriggers(), nullptr, true);
}

Vector3 Physics::gravity() const { return world_->gravity(); }

void Physics::SetGravity(const Vector3& value) { world_->SetGravity(value); }

void Physics::FixedStep(float dt) { world_->Step(dt); }

// Takes the frame's own time, not the fixed step that FixedStep() is given.
void Physics::AfterUpdate() { world_->AfterFrame(world_->scene().runtime().time.deltaTime); }

// These four give null when no collider is set, as in a default-made Collision or RaycastHit.
GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace cr
