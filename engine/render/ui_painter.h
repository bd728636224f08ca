#pragma once
// Turns a scene's UI state into a UiBatch: canvases bottom first, elements in draw order; images (plain,
// picture, nine-sliced, aspect-kept) and texts tinted by their buttons (normal, hover, pressed, disabled);
// the focus ring of keyboard and gamepad navigation; the toast on top of everything.
#include <optional>
#include <string>

#include "engine/device/window_device.h"
#include "engine/render/font_atlas.h"
#include "engine/render/ui_batch.h"
#include "engine/scene/scene.h"

namespace cr {

class Button;

struct UiPaintState {
  std::optional<Vector2> hoverPoint;  // the mouse, screen pixels, while it is over the window
  const Button* focused = nullptr;
  std::optional<ToastView> toast;
  std::string overlay;  // a line of figures in the top left corner (the F3 frame-rate overlay); empty for none
};

// Built-in shapes of the UI renderer: a rounded panel and a rounded ring, `kShapeSize` pixels square with
// corners of `kShapeRadius`.
inline constexpr int kShapeSize = 64;
inline constexpr float kShapeRadius = 20;
inline constexpr float kRingThickness = 5;

// `scene` may be null (nothing loaded yet): the toast still shows.
void PaintUi(Scene* scene, const DeviceServices& device, const UiPaintState& state, FontAtlas& font, UiBatch& batch);

}  // namespace cr
