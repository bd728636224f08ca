/*
 * Keeps a body's settings in plain fields and passes changes on to the physics world while world_
 * is set. Changes of mass, kinematic state or centre of mass go through ShapeChanged, those of
 * damping, gravity and locks through SettingsChanged; without a world both do nothing and the
 * fields hold the values. Velocities are read and written in the world when there is one,
 * otherwise in the fields, while forces given without a world are dropped.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace cr {

Rigidbody::~Rigidbody() {
  // The world's record points back at this component, so it has to go before the component does.
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Awake() {
  // The scene data's locks, once: later SetConstraints calls stay in force across re-enabling.
  if (freezeRotationX_) constraints_ |= FreezeRotationX;
  if (freezeRotationY_) constraints_ |= FreezeRotationY;
  if (freezeRotationZ_) constraints_ |= FreezeRotationZ;
}

void Rigidbody::OnEnable() { scene().Service<Physics>().world().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
  if (world_) world_->BodySettingsChanged(*this);
}

void Rigidbody::ShapeChanged() {
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float value) {
  // ShapeChanged costs a rebuild of the body, so an unchanged mass stops here.
  if (mass_ == value) return;
  mass_ = value;
  ShapeChanged();
}

void Rigidbody::SetDrag(float value) {
  drag_ = value;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = value;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  ShapeChanged();
}

Vector3 Rigidbody::centerOfMass() const {
  if (!automaticCenterOfMass_) return centerOfMass_;
  if (!world_) return Vector3(0);
  // The automatic centre comes from the built body, so pending rebuilds are done first; otherwise
  // comOffset could be out of date.
  world_->Prepare();
  return record_ ? record_->comOffset : Vector3(0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  // The flag is tested as well as the value: setting (0, 0, 0) on a new body equals the stored
  // default, yet must still switch the automatic centre off.
  if (!automaticCenterOfMass_ && centerOfMass_ == local) return;
  automaticCenterOfMass_ = false;
  centerOfMass_ = local;
  ShapeChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (world_) return world_->WorldCenterOfMass(*this);
  return transform().position() + transform().rotation() * centerOfMass();
}

void Rigidbody::SetConstraints(uint8_t value) {
  constraints_ = value;
  SettingsChanged();
}

// The world needs no notice: the limit is read from here after every step.
void Rigidbody::SetMaxAngularVelocity(float value) { maxAngularVelocity_ = value; }

Vector3 Rigidbody::velocity() const { return world_ ? world_->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& value) {
  if (world_)
    world_->SetVelocity(*this, value);
  else
    velocity_ = value;
}

Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->AngularVelocity(*this) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (world_)
    world_->SetAngularVelocity(*this, value);
  else
    angularVelocity_ = value;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (world_) world_->AddForce(*this, force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (world_) world_->AddForceAtPosition(*this, force, worldPoint, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (world_) world_->AddTorque(*this, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(transform().rotation() * localTorque, mode);
}

}  // namespace cr
