/*
 * Maps a pointer's horizontal position to a clamped value and moves the fill and handle anchors to
 * match. One pointer at a time owns the drag, from its down to its up or until the slider is
 * disabled.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace cr {

float Slider::ClampValue(float v) const {
  // Sorted, so minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for reversed limits too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float newValue) {
  float clamped = ClampValue(newValue);
  bool changed = clamped != value;
  value = clamped;
  UpdateVisuals();
  // Runs last, so handlers read the new value and the updated rects.
  if (changed) onValueChanged.Invoke();
}

void Slider::OnEnable() {
  value = ClampValue(value);
  UpdateVisuals();
}

void Slider::OnDisable() { dragPointer_ = -1; }

void Slider::LateUpdate() {
  value = ClampValue(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::SetFromPointer(Vector2 screenPosition) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect area = rt->ScreenPixelRect();
  if (area.width <= 0) return;
  // With the area starting at pixel 200 and 400 wide, a pointer at 300 gives 0.25; past either end
  // it stays at 0 or 1.
  SetNormalizedValue(Mathf::Clamp01((screenPosition.x - area.x) / area.width));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  if (!interactable || dragging()) return;
  dragPointer_ = event.pointerId;
  SetFromPointer(event.screenPosition);
}

void Slider::OnPointerDrag(const PointerEvent& event) {
  if (interactable && event.pointerId == dragPointer_) SetFromPointer(event.screenPosition);
}

void Slider::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == dragPointer_) dragPointer_ = -1;
}

}  // namespace cr
