/*
 * Registers no types; the registry is left unchanged.
 */
#include "game/state/state_types.h"

#include "engine/reflect/type_registry.h"

void RegisterStateBehaviours(cr::TypeRegistry& /*types*/) {}
