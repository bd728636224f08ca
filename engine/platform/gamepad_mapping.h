#pragma once
// How a gamepad's sticks and triggers become the "Horizontal" and "Vertical" axes: the left stick steers;
// the right trigger drives, the left trigger brakes and reverses, and the left stick's up and down does the
// same for pads whose triggers are awkward. Small stick travel inside the dead zone reads as 0.
namespace cr {

struct GamepadSticks {
  float leftX = 0, leftY = 0;               // -1..1, y down as SDL reports it
  float leftTrigger = 0, rightTrigger = 0;  // 0..1
};

struct GamepadAxes {
  float horizontal = 0;
  float vertical = 0;
};

inline constexpr float kStickDeadZone = 0.18f;
inline constexpr float kTriggerDeadZone = 0.05f;

// Rescales past the dead zone so the axis still reaches 1 at full travel.
float ApplyDeadZone(float value, float deadZone);
GamepadAxes MapGamepad(const GamepadSticks& sticks);

}  // namespace cr
