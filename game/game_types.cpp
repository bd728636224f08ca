/*
 * Lets six areas of the game, from state to ads, add their behaviours to the one registry that the
 * caller passes in by reference.
 */
#include "game/game_types.h"

#include "engine/reflect/type_registry.h"
#include "game/ads/ads_types.h"
#include "game/frontend/frontend_types.h"
#include "game/race/race_types.h"
#include "game/state/state_types.h"
#include "game/track/track_types.h"
#include "game/vehicle/vehicle_types.h"

void RegisterGameTypes(cr::TypeRegistry& types) {
  RegisterStateBehaviours(types);
  RegisterVehicleBehaviours(types);
  RegisterRaceBehaviours(types);
  RegisterTrackBehaviours(types);
  RegisterFrontendBehaviours(types);
  RegisterAdsBehaviours(types);
}
