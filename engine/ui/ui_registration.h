#pragma once
namespace cr {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& types);
}  // namespace cr
