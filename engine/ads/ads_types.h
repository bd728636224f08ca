#pragma once
namespace cr {
class TypeRegistry;
// The ads components that scene files may name.
void RegisterAdsTypes(TypeRegistry& types);
}  // namespace cr
