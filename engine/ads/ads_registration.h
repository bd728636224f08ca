#pragma once
namespace cr {
class TypeRegistry;
class Driver;
// The ads components that scene files may name.
void RegisterAdsTypes(TypeRegistry& types);
// The ads commands and dump fields of the headless driver.
void RegisterAdsDriverCommands(Driver& driver);
}  // namespace cr
