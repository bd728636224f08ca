#pragma once
// Keeps the player's vehicle on its grid slot until the race starts. Each physics step and each frame the
// vehicle goes back to where the hold began across the ground and to the rotation it had, and keeps only its
// vertical speed: it settles on its hover or its suspension, its engine may rev, but it neither creeps nor
// turns, so it cannot ride over the cars in front. A throttle held on the grid acts the moment it is let go.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace cr {
class GameObject;
class Rigidbody;
}  // namespace cr

class StartHold {
 public:
  // Holds `car` from now where it stands (null: nothing is held).
  void Hold(cr::GameObject* car);
  // Puts the held vehicle back in place; a no-op once released or without a car.
  void Apply();
  void Release();
  bool holding() const { return holding_; }

 private:
  cr::Ref<cr::GameObject> car_;
  cr::Vector3 position_{0, 0, 0};
  cr::Quaternion rotation_{1, 0, 0, 0};
  bool holding_ = false;
};
