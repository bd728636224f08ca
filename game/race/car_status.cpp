#include "game/race/car_status.h"

#include <string>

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
  for (const triggers::ChainStep& step : triggers::kPlayerChain)
    if (NameContains(name, step.word)) triggers::OpenSiblingAndRetire(trigger, step.opens);
  // Behind the player the opponents can no longer finish through it.
  if (NameIs(name, triggers::kOpponentFinishWord)) trigger.SetActive(false);
  if (NameContains(name, triggers::kFinishWord) && !sumado) {
    sumado = true;
    UIController::terminado = true;
  }
}

void RegisterCarStatus(cr::TypeRegistry& types) { types.Register<CarStatus>("CarStatus"); }
