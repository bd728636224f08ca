#include "game/race/car_status.h"

#include <string>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "game/race/race_text.h"
#include "game/race/track_triggers.h"
#include "game/race/ui_controller.h"

void CarStatus::OnTriggerEnter(cr::Collider& other) {
  cr::GameObject& trigger = other.gameObject();
  // Every check reads the same name, even when an earlier one retired the trigger: a name holding two of the
  // words acts on both, in this order.
  const std::string name = trigger.name;
  for (const triggers::ChainStep& step : triggers::kPlayerChain) {
    if (!NameContains(name, step.word)) continue;
    triggers::OpenSiblingAndRetire(trigger, step.opens);
    if (std::string_view(step.opens) == triggers::kPlayerFinish) lapDone_ = true;
  }
  // Behind the player's finish the opponents can no longer finish through it. The grid stands behind the
  // line, so the player's first pass over it, on the way out, leaves it open.
  if (NameIs(name, triggers::kOpponentFinishWord) && lapDone_) trigger.SetActive(false);
  if (NameContains(name, triggers::kFinishWord) && !sumado) {
    sumado = true;
    UIController::terminado = true;
  }
}

void RegisterCarStatus(cr::TypeRegistry& types) { types.Register<CarStatus>("CarStatus"); }
