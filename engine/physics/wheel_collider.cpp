/*
 * Joins a wheel to the physics world while it is enabled, and turns the state the solver leaves in
 * it into a contact and a model pose.
 */
#include "engine/physics/wheel_collider.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace cr {

void WheelCollider::OnEnable() {
  // Starts at full droop, like a wheel in the air, so the pose is usable before the first step.
  extension_ = suspensionDistance * std::fabs(transform().lossyScale().y);
  scene().Service<Physics>().world().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (world_) world_->RemoveWheel(*this);
  grounded_ = false;
  hit_ = WheelHit();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  hit = grounded_ ? hit_ : WheelHit();
  return grounded_;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  position = t.TransformPoint(center) - t.up() * extension_;
  rotation = t.rotation() * EulerToQuaternion({spinAngle_, steerAngle, 0});
}

}  // namespace cr
