#include "game/race/replay_controls.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

ReplayControl ReplayControlAt(const cr::GameObject* hit) {
  const cr::Button* button = hit ? hit->GetComponent<cr::Button>() : nullptr;
  if (!button || !button->interactable || !button->isActiveAndEnabled()) return ReplayControl::None;
  // Known by what the button does in play, wherever the HUD puts it.
  for (const cr::HandlerBinding& b : button->onClick.bindings) {
    if (b.component != "UIController") continue;
    if (b.handler == "changeCamera") return ReplayControl::Camera;
    if (b.handler == "SetPause") return ReplayControl::Pause;
  }
  return ReplayControl::None;
}
