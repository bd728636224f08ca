/*
 * Keeps the physics world informed about colliders. Enabling adds one, disabling or destroying
 * removes it, and a setter given a new value reports it through ShapeChanged. While world_ is null
 * the setters only store the value.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace cr {

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() { scene().Service<Physics>().world().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
  if (center_ == value) return;
  center_ = value;
  ShapeChanged();
}

void Collider::SetFriction(float value) {
  if (friction_ == value) return;
  friction_ = value;
  ShapeChanged();
}

// Prepare() runs before record_ is read, so the answer reflects the world's records after that
// call; do not read record_ ahead of it.
Rigidbody* Collider::attachedRigidbody() const {
  if (!world_) return nullptr;
  world_->Prepare();
  return record_ ? record_->attachedBody() : nullptr;
}

void BoxCollider::SetSize(const Vector3& value) {
  if (size_ == value) return;
  size_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

}  // namespace cr
