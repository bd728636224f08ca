#pragma once
// The root of a UI tree. Layout happens in a 1280x720 reference resolution; the canvas fills the device's
// safe area at the scale that fits the whole reference frame in it: scale = min(w / 1280, h / 720). So the
// canvas is never narrower than 1280 nor lower than 720 units: a 4:3 screen adds height (1280x960), a 21:9
// one width (1707x720), and what is laid out for 16:9 keeps clear of itself and of the edges at any shape.
#include "engine/device/device_services.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace cr {

// How canvas units (origin at the canvas's bottom left, y up) map to screen pixels (origin top left).
struct CanvasFrame {
  Vector2 size{1280, 720};           // the canvas in canvas units
  float scale = 1;                   // pixels per canvas unit
  ScreenRect area{0, 0, 1280, 720};  // where the canvas sits, pixels from the bottom left
  float screenHeight = 720;

  Vector2 ToScreen(Vector2 canvasPoint) const;
  Vector2 ToCanvas(Vector2 screenPoint) const;
  Rect ToScreenRect(const Rect& canvasRect) const;

  // The frame a canvas gets on this device.
  static CanvasFrame ForDevice(const DeviceServices& device);
};

class Canvas final : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  // Canvases with a higher order are drawn later, on top, and get pointer events first.
  int sortingOrder = 0;
  // Still gets pointer events while the scene's UI is blocked: the full-screen ad's own close button.
  bool receivesWhileBlocked = false;

  CanvasFrame Frame() const;
  float ScaleFactor() const { return Frame().scale; }
  Vector2 Size() const { return Frame().size; }
};

}  // namespace cr
