#pragma once
namespace cr {
class TypeRegistry;
class Driver;
// The physics components that scene files may name.
void RegisterPhysicsTypes(TypeRegistry& types);
// The physics commands and dump fields of the headless driver.
void RegisterPhysicsDriverCommands(Driver& driver);
}  // namespace cr
