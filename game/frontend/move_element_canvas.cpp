/*
 * Runs one endless routine per enabled period: OnEnable starts it and keeps its id, and OnDisable
 * stops it by that id, with 0 meaning none is held.
 */
#include "game/frontend/move_element_canvas.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/ui_place.h"

using namespace cr;

void MoveElementCanvas::OnEnable() { routine_ = StartRoutine(UIroutine(tiempo)); }

void MoveElementCanvas::OnDisable() {
  if (routine_ != 0) StopRoutine(routine_);
  routine_ = 0;
}

Routine MoveElementCanvas::UIroutine(float time) {
  for (;;) {
    co_await WaitForSeconds(time);
    GameObject* hand = clickHand.Get();
    if (!hand) co_return;
    hand->SetActive(true);
    for (;;) {
      RectTransform* handRect = hand->GetComponent<RectTransform>();
      RectTransform* own = GetComponent<RectTransform>();
      if (!handRect || !own) co_return;
      // Read anew on each step, so the hand follows an element that moves during the pass.
      const Vector2 target = UiPosition(*own);
      if (glm::length(UiPosition(*handRect) - target) <= 1) {
        // Within one unit the hand is set exactly on the element, and the outer loop begins its
        // next pause.
        SetUiPosition(*handRect, target);
        break;
      }
      MoveUiToward(*handRect, target, services().time.deltaTime * speed);
      co_await WaitForSeconds(0.02);
      // Looked up again because the hand may have gone during the wait; the routine then ends.
      hand = clickHand.Get();
      if (!hand) co_return;
    }
  }
}

void RegisterMoveElementCanvas(TypeRegistry& types) {
  types.Register<MoveElementCanvas>("MoveElementCanvas").CR_FIELD(clickHand).CR_FIELD(tiempo).CR_FIELD(speed);
}
