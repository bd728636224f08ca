/*
 * Keeps the set of pointers holding the button, from which the tint follows, and runs onClick for
 * a completed click. It is on the event system's live list only between OnEnable and OnDisable.
 */
#include "engine/ui/button.h"

#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace cr {

Color Button::CurrentTint() const {
  if (!interactable) return disabledColor;
  if (isPressed()) return pressedColor;
  return normalColor;
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::OnEnable() { scene().Service<EventSystem>().AddLiveButton(*this); }

void Button::OnDisable() {
  // An up is not delivered to a disabled component, so holds left here would show the button
  // pressed when enabled again.
  pressedBy_.clear();
  if (auto* events = scene().FindService<EventSystem>()) events->RemoveLiveButton(*this);
}

void Button::OnPointerDown(const PointerEvent& event) {
  if (interactable) pressedBy_.insert(event.pointerId);
}

void Button::OnPointerUp(const PointerEvent& event) { pressedBy_.erase(event.pointerId); }

void Button::OnPointerClick(const PointerEvent&) {
  // Checked at the up, so a button made non-interactable while held does not fire.
  if (!interactable || !isActiveAndEnabled()) return;
  // A tap whose Click returns false stops onClick.
  if (InputTap* tap = runtime().input.tap(); tap && !tap->Click(ScenePath(gameObject()))) return;
  onClick.Invoke();
}

}  // namespace cr
