#pragma once
// Where pointer events go (screen pixels, origin top left): the window's event pump, the driver and tests
// send them; the runtime routes them into the active scene's UI.
#include "engine/core/math.h"

namespace cr {

class PointerInput {
 public:
  virtual void PointerDown(int pointerId, Vector2 screenPos) = 0;
  virtual void PointerMove(int pointerId, Vector2 screenPos) = 0;
  virtual void PointerUp(int pointerId, Vector2 screenPos) = 0;

 protected:
  ~PointerInput() = default;
};

}  // namespace cr
