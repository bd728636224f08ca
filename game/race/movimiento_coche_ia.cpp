/*
 * Handles an opponent's passage through the track's triggers. One kind opens the opponents'
 * finish; the finish itself gives the car its place once, advances the shared position count,
 * records the car in the race order and deactivates it.
 */
#include "game/race/movimiento_coche_ia.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/race/race_text.h"
#include "game/race/track_triggers.h"
#include "game/race/ui_controller.h"
#include "game/state/counts.h"
#include "game/state/global_vars.h"

void movimientoCocheIA::Awake() {
  // By path, so that it is found even while the scene is still activating its objects.
  if (cr::GameObject* canvas = scene().FindPath("Canvas")) uiController.Reset(canvas->GetComponent<UIController>());
}

void movimientoCocheIA::OnTriggerEnter(cr::Collider& other) {
  cr::GameObject& trigger = other.gameObject();
  const std::string name = trigger.name;
  // This word may stand anywhere in the name, while the finish below must match exactly.
  if (NameContains(name, triggers::kOpenOpponentFinish.word))
    triggers::OpenSiblingAndRetire(trigger, triggers::kOpenOpponentFinish.opens);
  if (name != triggers::kOpponentFinish || sumado) return;
  UIController* ui = uiController.Get();
  // The grid stands behind the line: only a car that has come round finishes.
  if (ui && !ui->raceOrder().PastHalfLap(cochenumero)) return;
  sumado = true;
  GlobalVars::position = counts::Add(GlobalVars::position, 1);
  if (ui) ui->raceOrder().Finish(cochenumero);
  gameObject().SetActive(false);
}

void RegisterMovimientoCocheIA(cr::TypeRegistry& types) {
  types.Register<movimientoCocheIA>("movimientoCocheIA")
      .CR_FIELD(cochenumero)
      .Check([](const movimientoCocheIA& c, std::string& field) -> std::string {
        // The default of 0 fails too, so an id never set in the scene data is reported.
        if (c.cochenumero >= 1 && c.cochenumero <= 4) return "";
        field = "cochenumero";
        return "must be an opponent's racer id, 1 to 4 (got " + std::to_string(c.cochenumero) + ")";
      });
}
