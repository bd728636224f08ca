/*
 * Builds and drives a second camera that circles the chosen vehicle during a replay. AddTo creates
 * it switched off, ToggleOrbit enables it, and LateUpdate advances the angle and distance before
 * Follow places it. Follow can also be called alone, as it changes neither.
 */
#include "game/race/replay_camera.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "game/vehicle/cameras_controller.h"
#include "game/vehicle/game_controller.h"

using namespace cr;

namespace {

constexpr float kAutoTurn = 12;  // degrees a second while nothing is held
constexpr float kHeight = 3.5f;

}  // namespace

ReplayCamera* ReplayCamera::AddTo(Scene& scene) {
  GameObject& o = scene.CreateObject("ReplayCamera");
  Camera& camera = o.AddComponent<Camera>();
  camera.depth = kDepth;
  camera.SetEnabled(false);
  ReplayCamera& self = o.AddComponent<ReplayCamera>();
  self.camera_ = &camera;
  return &self;
}

GameObject* ReplayCamera::Vehicle() const {
  GameController* garage = scene().FindObjectOfType<GameController>();
  return garage ? garage->chosen() : nullptr;
}

void ReplayCamera::SwitchCamera() {
  // Leaving the orbit first lets the vehicle's newly selected camera be seen, since the orbit
  // camera draws over it.
  if (orbiting_) ToggleOrbit();
  if (GameObject* v = Vehicle())
    if (auto* cameras = v->GetComponent<CamerasController>()) cameras->changeCamera();
}

void ReplayCamera::ToggleOrbit() {
  orbiting_ = !orbiting_;
  if (Camera* c = camera_.Get()) c->SetEnabled(orbiting_);
}

void ReplayCamera::LateUpdate() {
  if (!orbiting_) return;
  const GameObject* v = Vehicle();
  if (!v) return;
  // Real time, so the view still turns over a paused or finished race.
  const float dt = services().time.unscaledDeltaTime;
  // With no turn key held the view drifts at 12 degrees a second, a full circle in 30 seconds.
  yaw_ += (turnSpeed_ != 0 ? turnSpeed_ : kAutoTurn) * dt;
  distance_ = std::clamp(distance_ + zoomSpeed_ * dt, 4.f, 40.f);
  Follow();
}

void ReplayCamera::Follow() {
  const GameObject* v = Vehicle();
  if (!orbiting_ || !v) return;
  const Vector3 target = v->transform().position();
  // The negated forward puts the camera behind the vehicle at yaw 0. The offset's y is dropped
  // below, so a tilted vehicle does not raise or sink the view.
  const Vector3 offset = AngleAxis(yaw_, Vec3::up) * (-v->transform().forward() * distance_);
  transform().SetPosition(target + Vector3(offset.x, 0, offset.z) + Vec3::up * kHeight);
  transform().LookAt(target, Vec3::up);
}
