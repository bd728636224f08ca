#pragma once
// Hands the window's SDL events to the runtime once per frame: keys to Input (the UI's focus reads them from
// there; F11 toggles fullscreen), the mouse as pointer 0 and every touch finger as a pointer of its own
// (screen pixels, origin top left), gamepads to Gamepads, and the window's size to the device.
#include <map>
#include <optional>
#include <utility>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace cr {

class Runtime;
class Window;
class Gamepads;
class WindowDevice;

class EventPump {
 public:
  static constexpr int kMousePointer = 0;
  static constexpr int kFirstFingerPointer = 1;

  EventPump(Runtime& runtime, Window& window, Gamepads& gamepads, WindowDevice& device);

  // Delivers every pending event; false once the player closed the window.
  bool Pump();
  // The mouse over the window, in pixels, for hover tints.
  std::optional<Vector2> mousePosition() const { return mouse_; }

 private:
  void Key(int scancode, bool down, bool repeat, bool shift);
  int FingerPointer(long long touchId, long long fingerId, bool create);
  void ReleaseEverything();

  Runtime& runtime_;
  Window& window_;
  Gamepads& gamepads_;
  WindowDevice& device_;
  std::optional<Vector2> mouse_;
  bool mouseDown_ = false;
  std::map<std::pair<long long, long long>, int> fingers_;  // (touch device, finger) -> pointer id
};

}  // namespace cr
