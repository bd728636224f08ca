#pragma once
// The layout of a UI element inside its parent's rect, in canvas units with y up:
//   anchors (fractions of the parent rect), a pivot (fraction of the own rect), the pivot's offset from the
//   anchor point and the size beyond the anchors' span. The Transform's local scale scales the element
//   about its pivot; its local position and rotation play no part in UI layout.
// Parents without a RectTransform pass their parent's rect through; the nearest Canvas supplies the root.
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace cr {

// Where an element sits: canvas point = origin + scale * local point, with `local` relative to the pivot.
struct RectPlacement {
  Vector2 origin{0, 0};
  Vector2 scale{1, 1};
  Rect local;
  Rect CanvasRect() const { return Rect::FromCorners(origin + scale * local.min(), origin + scale * local.max()); }
};

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rect in the element's own units, relative to its pivot.
  Rect rect() const { return Placement().local; }
  // The rect in its canvas: origin at the canvas's bottom left, y up.
  Rect CanvasRect() const { return Placement().CanvasRect(); }
  // The rect in screen pixels, origin at the top left (what pointer events carry).
  Rect ScreenPixelRect() const;
  // The nearest Canvas at or above this object, or null.
  Canvas* canvas() const;

  // This element laid out inside a parent placed as `parent`.
  RectPlacement PlaceIn(const RectPlacement& parent) const;
  RectPlacement Placement() const;

  // The placement a canvas gives its direct children.
  static RectPlacement CanvasPlacement(const CanvasFrame& frame);
};

}  // namespace cr
