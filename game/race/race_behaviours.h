#pragma once
namespace cr {
class TypeRegistry;
}
// The race behaviours that scene files may name.
void RegisterRaceBehaviours(cr::TypeRegistry& types);
