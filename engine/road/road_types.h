#pragma once
namespace cr {
class TypeRegistry;
// The circuit component, which builds its road while the scene loads.
void RegisterRoadTypes(TypeRegistry& types);
}  // namespace cr
