#pragma once
namespace cr {
class TypeRegistry;
}
// The frontend behaviours that scene files may name.
void RegisterFrontendBehaviours(cr::TypeRegistry& types);
