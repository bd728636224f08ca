#pragma once
namespace cr {
class TypeRegistry;
// The physics components that scene files may name.
void RegisterPhysicsTypes(TypeRegistry& types);
}  // namespace cr
