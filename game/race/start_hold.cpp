/*
 * Hold stores a car's pose, Apply forces the car back to it on each call, and Release ends that
 * until the next Hold.
 */
#include "game/race/start_hold.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

void StartHold::Hold(cr::GameObject* car) {
  car_.Reset(car);
  holding_ = car != nullptr;
  if (!car) return;
  position_ = car->transform().position();
  rotation_ = car->transform().rotation();
}

void StartHold::Apply() {
  cr::GameObject* car = holding_ ? car_.Get() : nullptr;
  if (!car) return;
  cr::Transform& t = car->transform();
  const cr::Vector3 p = t.position();
  if (p.x != position_.x || p.z != position_.z) t.SetPosition({position_.x, p.y, position_.z});
  if (t.rotation() != rotation_) t.SetRotation(rotation_);
  if (auto* body = car->GetComponent<cr::Rigidbody>()) {
    // Without this the speed gained since the last call would carry the car off its slot again in
    // the next step.
    body->SetVelocity({0, body->velocity().y, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
}

void StartHold::Release() {
  holding_ = false;
  car_.Reset(nullptr);
}
