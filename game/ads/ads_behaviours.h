#pragma once
namespace cr {
class TypeRegistry;
}
// The ads behaviours that scene files may name.
void RegisterAdsBehaviours(cr::TypeRegistry& types);
