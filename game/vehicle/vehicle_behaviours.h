#pragma once
namespace cr {
class TypeRegistry;
}
// The vehicle behaviours that scene files may name.
void RegisterVehicleBehaviours(cr::TypeRegistry& types);
