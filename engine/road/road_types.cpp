/*
 * Registers the circuit component as "Circuit", pairing three field names with member pointers and
 * adding a callback that returns Generate's result.
 */
#include "engine/road/road_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/road/circuit.h"

namespace cr {

void RegisterRoadTypes(TypeRegistry& types) {
  types.Register<Circuit>("Circuit")
      .Field("circuit", &Circuit::circuit)
      .Field("playerVehicles", &Circuit::playerVehicles)
      .Field("opponents", &Circuit::opponents)
      .Generate([](Circuit& c) { return c.Generate(); });
}

}  // namespace cr
