#include "game/vehicle/vehicle_types.h"

#include "engine/reflect/type_registry.h"
#include "game/vehicle/gira_coche.h"
#include "game/vehicle/hover_car_control.h"
#include "game/vehicle/tarquel.h"

void RegisterVehicleBehaviours(cr::TypeRegistry& types) {
  RegisterHoverCarControl(types);
  RegisterTarquel(types);
  RegisterGiraCoche(types);
}
