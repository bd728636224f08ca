/*
 * Passes the caller's registry to each AI component's own registration function, so both types
 * become known together.
 */
#include "engine/ai/ai_types.h"

#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"

namespace cr {

void RegisterAiTypes(TypeRegistry& types) {
  RegisterCarController(types);
  RegisterWaypointDriver(types);
}

}  // namespace cr
