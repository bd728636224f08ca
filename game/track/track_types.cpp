#include "game/track/track_types.h"

#include "engine/reflect/type_registry.h"

void RegisterTrackBehaviours(cr::TypeRegistry& /*types*/) {}
