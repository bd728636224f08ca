#include "game/vehicle/vehicle_types.h"

#include "engine/reflect/type_registry.h"

void RegisterVehicleBehaviours(cr::TypeRegistry& /*types*/) {}
