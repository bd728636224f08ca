/*
 * Copies the current static fields of GlobalVars, UIController and rotacion_reloj into an ordered
 * JSON object, keyed by class and field name, so they are dumped in the order they are added here.
 */
#include "app/globals_dump.h"

#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "game/vehicle/rotacion_reloj.h"

namespace app {

nlohmann::ordered_json DumpGlobals() {
  nlohmann::ordered_json g;
  g["GlobalVars.sound"] = GlobalVars::sound;
  g["GlobalVars.vib"] = GlobalVars::vib;
  g["GlobalVars.buggyElegido"] = GlobalVars::buggyElegido;
  g["GlobalVars.position"] = GlobalVars::position;
  g["GlobalVars.circuito"] = GlobalVars::circuito;
  g["GlobalVars.CircuitInTournament"] = GlobalVars::CircuitInTournament;
  g["UIController.terminado"] = UIController::terminado;
  g["rotacion_reloj.puedeGirar"] = rotacion_reloj::puedeGirar;
  return g;
}

}  // namespace app
