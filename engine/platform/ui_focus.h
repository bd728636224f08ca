#pragma once
// Keyboard and gamepad navigation of the active scene's buttons: Tab (or the d-pad) moves the focus, Enter
// (or A) presses and clicks the focused button. The focus is a weak handle, so a button that goes away, or a
// scene change, simply leaves nothing focused. The first press with nothing focused only shows the focus.
// Focus reaches only what a tap could: a button covered at its centre (under a pop-up's backdrop) is skipped.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace cr {

class Runtime;

class UiFocus {
 public:
  // The pointer id the focus presses with, apart from the mouse (0), fingers and the driver (900+).
  static constexpr int kPointerId = 800;

  explicit UiFocus(Runtime& runtime) : runtime_(runtime) {}

  // Tab: the next clickable button in draw order (the previous with `backwards`), wrapping around.
  void Next(bool backwards = false);
  // D-pad: the nearest clickable button whose centre lies that way (screen directions: x right, y down).
  void Move(Vector2 direction);
  // Enter / A went down: presses the focused button (or, with none, focuses the first).
  void Press();
  // Enter / A came up: clicks the button it pressed, if it is still clickable.
  void Release();
  // Lets go of a pressed button without clicking it (the window lost focus).
  void Cancel();

  // The focused button while it is still clickable and not covered, else null.
  Button* focused() const;

 private:
  bool Blocked() const;
  Runtime& runtime_;
  Ref<Button> focused_;
  Ref<Button> pressed_;
};

}  // namespace cr
