#include "engine/ui/rect_transform.h"

#include "engine/scene/game_object.h"

namespace cr {

namespace {

CanvasFrame FrameOf(const Canvas* canvas) { return canvas ? canvas->Frame() : CanvasFrame{}; }

// The placement of `object`'s own rect (its RectTransform, or what it passes through to its children).
RectPlacement PlacementOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return RectTransform::CanvasPlacement(canvas->Frame());
  // A tree with no canvas at all is laid out in a reference-sized frame, so it still has a defined rect.
  RectPlacement parent =
      object.parent() ? PlacementOf(*object.parent()) : RectTransform::CanvasPlacement(CanvasFrame{});
  const RectTransform* own = object.GetComponent<RectTransform>();
  return own ? own->PlaceIn(parent) : parent;
}

}  // namespace

RectPlacement RectTransform::CanvasPlacement(const CanvasFrame& frame) {
  RectPlacement placement;
  placement.local = {0, 0, frame.size.x, frame.size.y};
  return placement;
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
  Vector2 parentMin = parent.local.min();
  Vector2 parentSize = parent.local.size();
  Vector2 anchorLo = parentMin + anchorMin * parentSize;
  Vector2 anchorHi = parentMin + anchorMax * parentSize;
  Vector2 size = (anchorHi - anchorLo) + sizeDelta;
  Vector2 pivotInParent = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
  Vector2 ownScale{transform().localScale().x, transform().localScale().y};

  RectPlacement placement;
  placement.origin = parent.origin + parent.scale * pivotInParent;
  placement.scale = parent.scale * ownScale;
  placement.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return placement;
}

RectPlacement RectTransform::Placement() const {
  // A Canvas object's own rect is the whole canvas, whatever its RectTransform says.
  if (const Canvas* own = GetComponent<Canvas>()) return CanvasPlacement(own->Frame());
  const GameObject* parent = gameObject().parent();
  return PlaceIn(parent ? PlacementOf(*parent) : CanvasPlacement(CanvasFrame{}));
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ScreenPixelRect() const { return FrameOf(canvas()).ToScreenRect(CanvasRect()); }

}  // namespace cr
