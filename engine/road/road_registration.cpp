/*
 * Describes the circuit component to the type registry: four fields through CR_FIELD, and a
 * generate step calling Circuit::Generate.
 */
#include "engine/road/road_registration.h"

#include "engine/reflect/type_registry.h"
#include "engine/road/circuit.h"

namespace cr {

void RegisterRoadTypes(TypeRegistry& types) {
  types.Register<Circuit>("Circuit")
      .CR_FIELD(circuit)
      .CR_FIELD(playerVehicles)
      .CR_FIELD(opponents)
      .CR_FIELD(needs)
      .Generate([](Circuit& c) { return c.Generate(); });
}

}  // namespace cr
