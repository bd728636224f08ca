/*
 * Registers no types: the registry parameter goes unused and the body is empty.
 */
#include "game/ads/ads_types.h"

#include "engine/reflect/type_registry.h"

void RegisterAdsBehaviours(cr::TypeRegistry& /*types*/) {}
