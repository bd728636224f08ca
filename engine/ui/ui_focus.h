#pragma once
// Keyboard and gamepad navigation of a scene's buttons, fed by the frame's key strokes: Tab (Shift+Tab
// back) steps the focus in draw order; the arrow keys and the d-pad move it to the nearest button that way;
// Enter (or pad A) presses and clicks the focused button. The focus is a weak handle, so a button that goes
// away simply leaves nothing focused; each scene has its own. A screen may start with its default button
// focused, so that the first Enter presses it; with nothing focused the first press only shows the focus. Focus reaches only what a tap could: a button covered at its centre (under a pop-up's
// backdrop) is skipped, and nothing is reached while a full-screen ad blocks the UI (the ad takes its own
// keys). While the on-screen driving controls can be touched the player is driving: the arrows steer, so
// they leave the focus alone (a pause panel's backdrop covers the controls and gives the arrows back).
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"

namespace cr {

class UiFocus final : public SceneService {
 public:
  // The pointer id the focus presses with, apart from the mouse (0), fingers and the driver (900+).
  static constexpr int kPointerId = 800;

  explicit UiFocus(Scene& scene) : scene_(scene) {}

  // One frame's strokes, in order (the runtime hands them over before the scene's Update).
  void HandleKeys(const std::vector<KeyStroke>& strokes);

  // Tab: the next clickable button in draw order (the previous with `backwards`), wrapping around.
  void Next(bool backwards = false);
  // Arrows / d-pad: the nearest clickable button whose centre lies that way (screen directions: x right,
  // y down).
  void Move(Vector2 direction);
  // Puts the focus on `button` (a screen's default, as it opens).
  void Focus(Button& button) { focused_ = &button; }
  // Enter / A went down: presses the focused button (or, with none, focuses the first).
  void Press();
  // Enter / A came up: clicks the button it pressed, if it is still clickable.
  void Release();
  // Lets go of a pressed button without clicking it (the window lost focus).
  void Cancel();

  // The focused button while it is still clickable and not covered, else null.
  Button* focused() const;
  // Whether an on-screen driving control (a touch-axis button) can be touched now.
  bool DrivingControlsInPlay() const;

 private:
  bool Blocked() const;
  Scene& scene_;
  Ref<Button> focused_;
  Ref<Button> pressed_;
};

}  // namespace cr
