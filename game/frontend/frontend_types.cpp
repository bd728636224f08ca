/*
 * Defines a registration function that leaves the registry it receives untouched.
 */
#include "game/frontend/frontend_types.h"

#include "engine/reflect/type_registry.h"

void RegisterFrontendBehaviours(cr::TypeRegistry& /*types*/) {}
