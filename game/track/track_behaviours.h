#pragma once
namespace cr {
class TypeRegistry;
}
// The track behaviours that scene files may name.
void RegisterTrackBehaviours(cr::TypeRegistry& types);
