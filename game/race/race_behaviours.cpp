/*
 * Gathers the race's registrations behind one call, handing the same registry to each function in
 * turn. The podium's function, for instance, adds its type name, its scene fields and its back
 * handler. A new race behaviour needs its own line here.
 */
#include "game/race/race_behaviours.h"

#include "engine/reflect/type_registry.h"
#include "game/race/car_status.h"
#include "game/race/car_volcado.h"
#include "game/race/cuenta_atras.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/race/podium_controller.h"
#include "game/race/race_hud.h"
#include "game/race/resultados_controller.h"
#include "game/race/road_rescue.h"
#include "game/race/time_trial_ghost.h"
#include "game/race/ui_controller.h"

void RegisterRaceBehaviours(cr::TypeRegistry& types) {
  RegisterUIController(types);
  RegisterCuentaAtras(types);
  RegisterCarStatus(types);
  RegisterMovimientoCocheIA(types);
  RegisterCarVolcado(types);
  RegisterResultadosController(types);
  RegisterPodiumController(types);
  RegisterRaceHud(types);
  RegisterTimeTrialGhost(types);
  RegisterRoadRescue(types);
}
