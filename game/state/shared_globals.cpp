#include "game/state/shared_globals.h"

#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "game/vehicle/rotacion_reloj.h"

// The one list: owner, field, process-start value.
#define CR_SHARED_GLOBALS(X)            \
  X(GlobalVars, sound, true)            \
  X(GlobalVars, vib, true)              \
  X(GlobalVars, buggyElegido, 0)        \
  X(GlobalVars, position, 0)            \
  X(GlobalVars, circuito, 0)            \
  X(GlobalVars, CircuitInTournament, 0) \
  X(UIController, terminado, false)     \
  X(UIController, ordenFinal, RaceOrder::kNone) \
  X(rotacion_reloj, puedeGirar, false)

#define CR_DEFINE(owner, field, start) decltype(owner::field) owner::field = start;
CR_SHARED_GLOBALS(CR_DEFINE)
#undef CR_DEFINE

void ResetSharedGlobals() {
#define CR_RESET(owner, field, start) owner::field = start;
  CR_SHARED_GLOBALS(CR_RESET)
#undef CR_RESET
}

nlohmann::ordered_json DumpSharedGlobals() {
  nlohmann::ordered_json out;
#define CR_DUMP(owner, field, start) out[#owner "." #field] = owner::field;
  CR_SHARED_GLOBALS(CR_DUMP)
#undef CR_DUMP
  return out;
}
