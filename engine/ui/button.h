#pragma once
// A clickable element: runs onClick when a pointer goes down and up over it. A button that is not
// interactable still takes the pointer (nothing below it is clicked) but does nothing.
#include <set>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace cr {

class Button final : public Component, public PointerHandler {
 public:
  bool interactable = true;
  HandlerList onClick;

  // Tints of the target graphic, for the renderer.
  Ref<Graphic> targetGraphic;  // null: the graphic on the button's own object
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

  bool isPressed() const { return !pressedBy_.empty(); }
  // The tint for the current state: disabled, pressed or normal.
  Color CurrentTint() const;
  Graphic* TargetGraphic() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  std::set<int> pressedBy_;  // pointers holding it down
};

}  // namespace cr
