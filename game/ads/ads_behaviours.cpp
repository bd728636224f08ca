#include "game/ads/ads_behaviours.h"

#include "engine/reflect/type_registry.h"

// Admob is a plain class reached through Admob::GetInstance, not a behaviour: scenes name nothing here.
void RegisterAdsBehaviours(cr::TypeRegistry& /*types*/) {}
