/*
 * Registers no types; the function body is empty.
 */
#include "game/state/state_behaviours.h"

#include "engine/reflect/type_registry.h"

void RegisterStateBehaviours(cr::TypeRegistry& /*types*/) {}
