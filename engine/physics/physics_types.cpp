#include "engine/physics/physics_types.h"

#include "engine/driver/driver.h"
#include "engine/reflect/type_registry.h"

namespace cr {

// Filled in as the physics subsystem lands.
void RegisterPhysicsTypes(TypeRegistry& /*types*/) {}

void RegisterPhysicsDriverCommands(Driver& /*driver*/) {}

}  // namespace cr
