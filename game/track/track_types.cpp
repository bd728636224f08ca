/*
 * Passes one registry through the track types' own registration functions, so a type added to the
 * track needs its function called here as well.
 */
#include "game/track/track_types.h"

#include "engine/reflect/type_registry.h"
#include "game/track/axis_shuttles.h"
#include "game/track/carretera_tramp.h"
#include "game/track/carretera_tramp2.h"
#include "game/track/puente_vertical.h"
#include "game/track/trigger_puente_vertical.h"

void RegisterTrackBehaviours(cr::TypeRegistry& types) {
  RegisterPuenteVertical(types);
  RegisterTriggerPuenteVertical(types);
  RegisterAxisShuttles(types);
  RegisterCarreteraTramp(types);
  RegisterCarreteraTramp2(types);
}
