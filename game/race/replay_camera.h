#pragma once
// The cameras of a replay: the vehicle's own camera switch (each press steps to its next camera) and a free orbit
// camera around the player's vehicle that a key turns on and off. Added to the race scene only while a replay
// plays; it changes nothing of the race.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class Camera;
class GameObject;
}  // namespace cr

class ReplayCamera : public cr::Behaviour {
 public:
  static constexpr float kDepth = 50;  // over every camera of the scene while it orbits

  // Adds the orbit camera (off) to the active scene's root.
  static ReplayCamera* AddTo(cr::Scene& scene);

  void SwitchCamera();
  void ToggleOrbit();
  bool orbiting() const { return orbiting_; }
  // Held keys turn (degrees a second, + clockwise from above) and move in or out (metres a second).
  void SetSteer(float turn, float zoom) {
    turnSpeed_ = turn;
    zoomSpeed_ = zoom;
  }

  void LateUpdate() override;
  // Puts the orbit camera where it looks at the vehicle, without turning it (a paused replay runs no frame).
  void Follow();

 private:
  cr::GameObject* Vehicle() const;

  cr::Ref<cr::Camera> camera_;
  bool orbiting_ = false;
  float yaw_ = 0;  // degrees around the vehicle, 0 behind it
  float distance_ = 9;
  float turnSpeed_ = 0, zoomSpeed_ = 0;
};
