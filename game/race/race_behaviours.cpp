#include "game/race/race_behaviours.h"

#include "engine/reflect/type_registry.h"

void RegisterRaceBehaviours(cr::TypeRegistry& /*types*/) {}
