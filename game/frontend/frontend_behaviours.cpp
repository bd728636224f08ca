#include "game/frontend/frontend_behaviours.h"

#include "engine/reflect/type_registry.h"

void RegisterFrontendBehaviours(cr::TypeRegistry& /*types*/) {}
