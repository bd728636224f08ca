#pragma once
namespace cr {
class TypeRegistry;
class ScriptRunner;
// The physics components that scene files may name.
void RegisterPhysicsTypes(TypeRegistry& types);
// The physics commands and dump fields of the headless driver.
void RegisterPhysicsDriverCommands(ScriptRunner& driver);
}  // namespace cr
