#pragma once
namespace cr {
class TypeRegistry;
}
// The state behaviours that scene files may name.
void RegisterStateBehaviours(cr::TypeRegistry& types);
