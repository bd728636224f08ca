#pragma once
// What the event system delivers to a UI element that reacts to pointers (buttons, pedals, sliders,
// touch-axis buttons). An element gets the up of every down it got, wherever the pointer ends.
#include "engine/core/math.h"

namespace cr {

struct PointerEvent {
  int pointerId = 0;
  Vector2 screenPosition;  // pixels, origin top left
  Vector2 canvasPosition;  // canvas units, origin bottom left, y up
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // Up over the same element that got the down.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace cr
