#pragma once
namespace cr {
class TypeRegistry;
// The render components that scene files may name.
void RegisterRenderTypes(TypeRegistry& types);
}  // namespace cr
