#include "engine/render/render_types.h"

#include "engine/driver/driver.h"
#include "engine/reflect/type_registry.h"

namespace cr {

// Filled in as the render subsystem lands.
void RegisterRenderTypes(TypeRegistry& /*types*/) {}

void RegisterRenderDriverCommands(Driver& /*driver*/) {}

}  // namespace cr
