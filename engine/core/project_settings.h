#pragma once
// assets/project.json: the product, named layers, the scene table, the start scene and physics settings.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

// The game's name (the window's title) and its id: lower-case letters, digits, '-' and '_', which name its
// save and settings folders and its environment variables.
struct ProductInfo {
  std::string name;
  std::string id;
  std::string version;  // "1.0.0"; the build reads it too, for --version and the package
};

class ProjectSettings {
 public:
  // Reads the file; on a bad file returns false with a message naming the file and the field.
  bool Load(const std::filesystem::path& file, std::string& error);

  // -1 when there is no layer of that name.
  int NameToLayer(std::string_view name) const;
  std::string LayerToName(int layer) const;
  // The bit of each named layer; unknown names add nothing.
  int GetMask(std::initializer_list<std::string_view> names) const;

  ProductInfo product;  // empty when the file names none
  // The game names its own layers and start scene in its project file; the engine knows only "Default".
  std::vector<std::string> layers = {"Default"};  // index = layer number, "" for unused slots
  std::map<std::string, std::string> scenes;      // name -> file relative to the assets folder
  std::string startScene;
  bool raysHitTriggers = false;
};

}  // namespace cr
