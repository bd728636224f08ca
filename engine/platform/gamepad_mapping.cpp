#include "engine/platform/gamepad_mapping.h"

#include <algorithm>
#include <cmath>

namespace cr {

float ApplyDeadZone(float value, float deadZone) {
  float magnitude = std::abs(value);
  if (magnitude <= deadZone) return 0;
  float scaled = std::min((magnitude - deadZone) / (1 - deadZone), 1.f);
  return value < 0 ? -scaled : scaled;
}

GamepadAxes MapGamepad(const GamepadSticks& s) {
  GamepadAxes out;
  out.horizontal = ApplyDeadZone(s.leftX, kStickDeadZone);
  float triggers = ApplyDeadZone(s.rightTrigger, kTriggerDeadZone) - ApplyDeadZone(s.leftTrigger, kTriggerDeadZone);
  float stick = -ApplyDeadZone(s.leftY, kStickDeadZone);
  // Whichever the player pushes harder wins, so resting triggers never cancel the stick.
  out.vertical = std::abs(triggers) >= std::abs(stick) ? triggers : stick;
  return out;
}

}  // namespace cr
