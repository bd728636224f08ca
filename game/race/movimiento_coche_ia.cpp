#include "game/race/movimiento_coche_ia.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "game/race/race_scoring.h"
#include "game/race/race_text.h"
#include "game/race/track_triggers.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

void movimientoCocheIA::OnTriggerEnter(cr::Collider& other) {
  cr::GameObject& trigger = other.gameObject();
  const std::string name = trigger.name;
  if (NameContains(name, triggers::kOpenOpponentFinish.word))
    triggers::OpenSiblingAndRetire(trigger, triggers::kOpenOpponentFinish.opens);
  if (name != triggers::kOpponentFinish || sumado) return;
  sumado = true;
  const int32_t p = ++GlobalVars::position;
  cr::SaveStore& prefs = services().prefs();
  if (const int32_t points = OpponentFinishPoints(p); points > 0) {
    const std::string key = keys::RacerPointsKey(cochenumero);
    prefs.SetInt(key, prefs.GetInt(key, keys::kRacerPointsDefault) + points);
  }
  const std::string count = keys::RacerCountKey(cochenumero);
  prefs.SetInt(count, prefs.GetInt(count, keys::kRacerCountDefault) + 1);
  gameObject().SetActive(false);
}

void RegisterMovimientoCocheIA(cr::TypeRegistry& types) {
  types.Register<movimientoCocheIA>("movimientoCocheIA")
      .CR_FIELD(cochenumero)
      .Check([](const movimientoCocheIA& c, std::string& field) -> std::string {
        if (c.cochenumero >= 1 && c.cochenumero <= 4) return "";
        field = "cochenumero";
        return "must be an opponent's racer id, 1 to 4 (got " + std::to_string(c.cochenumero) + ")";
      });
}
