#pragma once
namespace cr {
class TypeRegistry;
// The ProceduralMesh component that scene files may name.
void RegisterProceduralTypes(TypeRegistry& types);
}  // namespace cr
