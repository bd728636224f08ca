/*
 * Supplies a registration function with an empty body: it adds no types.
 */
#include "game/track/track_behaviours.h"

#include "engine/reflect/type_registry.h"

void RegisterTrackBehaviours(cr::TypeRegistry& /*types*/) {}
