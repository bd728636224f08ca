#pragma once
namespace cr {
class TypeRegistry;
class ScriptRunner;
// The render components that scene files may name.
void RegisterRenderTypes(TypeRegistry& types);
// The render commands and dump fields of the headless driver.
void RegisterRenderDriverCommands(ScriptRunner& driver);
}  // namespace cr
