#pragma once
// A value between minValue and maxValue, left to right along the element's rect. Dragging sets it from the
// pointer; the fill and handle rects (optional) follow the value.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/handler.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace cr {

class Slider final : public Component, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  // Read freely; set through SetValue so the value is clamped and onValueChanged runs. A value written
  // straight to the field is clamped and shown from the next LateUpdate, without onValueChanged.
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  HandlerList onValueChanged;
  Ref<RectTransform> fillRect;    // stretched from the left edge to the value
  Ref<RectTransform> handleRect;  // anchored at the value

  void SetValue(float newValue);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  float ClampValue(float v) const;
  bool dragging() const { return dragPointer_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void SetFromPointer(Vector2 screenPosition);
  void UpdateVisuals();
  int dragPointer_ = -1;
};

}  // namespace cr
