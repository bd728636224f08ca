/*
 * Supplies a registration function that leaves the given registry untouched.
 */
#include "game/race/race_types.h"

#include "engine/reflect/type_registry.h"

void RegisterRaceBehaviours(cr::TypeRegistry& /*types*/) {}
