/*
 * Passes one type registry through six area functions, from state to ads; a new behaviour joins
 * through its area's function, a new area needs its include and call here.
 */
#include "game/game_behaviours.h"

#include "engine/reflect/type_registry.h"
#include "game/ads/ads_behaviours.h"
#include "game/frontend/frontend_behaviours.h"
#include "game/race/race_behaviours.h"
#include "game/state/state_behaviours.h"
#include "game/track/track_behaviours.h"
#include "game/vehicle/vehicle_behaviours.h"

void RegisterGameBehaviours(cr::TypeRegistry& types) {
  RegisterStateBehaviours(types);
  RegisterVehicleBehaviours(types);
  RegisterRaceBehaviours(types);
  RegisterTrackBehaviours(types);
  RegisterFrontendBehaviours(types);
  RegisterAdsBehaviours(types);
}
