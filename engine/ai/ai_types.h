#pragma once

namespace cr {

class TypeRegistry;

// CarController and WaypointDriver.
void RegisterAiTypes(TypeRegistry& types);

}  // namespace cr
