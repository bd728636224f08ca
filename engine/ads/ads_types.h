#pragma once
namespace cr {
class TypeRegistry;
class ScriptRunner;
// The ads components that scene files may name.
void RegisterAdsTypes(TypeRegistry& types);
// The ads commands and dump fields of the headless driver.
void RegisterAdsDriverCommands(ScriptRunner& driver);
}  // namespace cr
