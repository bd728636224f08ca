#pragma once
namespace cr {
class TypeRegistry;
// Registers every component type the engine itself offers to scene files.
void RegisterEngineTypes(TypeRegistry& types);
}  // namespace cr
