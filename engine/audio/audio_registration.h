#pragma once
namespace cr {
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& types);
}  // namespace cr
