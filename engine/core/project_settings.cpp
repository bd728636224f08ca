/*
 * Loads the project's JSON settings and answers layer lookups from them. Load reads and parses the
 * text, then walks the top-level keys and gathers their values in locals; the first bad or unknown
 * key ends the load with a message from Fail. The start scene is checked against the scene table
 * after the walk, so the order of the keys does not matter, and only then are the members
 * replaced. The lookups search `layers` by position.
 */
#include "engine/core/project_settings.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/clip.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

namespace cr {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxLayers = 32;  // a layer is one bit of an int mask

// The length test comes first, so there is a character for id[0] to read at the end. "my-game_2"
// passes; "-game" and "MyGame" do not.
bool IsProductId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return id[0] != '-' && id[0] != '_';
}

// Gives "file: field: what"; an empty field drops its part, for errors about the file as a whole.
std::string Fail(const std::filesystem::path& file, const std::string& field, const std::string& what) {
  return Clip(file.string()) + ": " + (field.empty() ? "" : Clip(field) + ": ") + what;
}

}  // namespace

bool ProjectSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = ReadTextFile(file, why);
  if (!text) {
    error = Fail(file, "", "cannot read the project settings: " + why);
    return false;
  }
  // ParseJson is handed `error` itself, so a parse failure returns without going through Fail.
  std::optional<Json> parsed = ParseJson(*text, file.string(), error);
  if (!parsed) return false;
  const Json& j = *parsed;
  if (!j.is_object()) {
    error = Fail(file, "", "expected an object");
    return false;
  }

  // Built aside so a bad file leaves the current settings untouched.
  ProductInfo newProduct;
  // These start blank, not from the current members, so a key the file leaves out is reset:
  // without "layers" the list ends up empty.
  std::vector<std::string> newLayers;
  std::map<std::string, std::string> newScenes;
  std::string newStart;
  bool newRaysHitTriggers = false;

  for (const auto& [key, value] : j.items()) {
    if (key == "product") {
      // The comma expression assigns the message and then yields false, so one statement both
      // reports and returns.
      if (!value.is_object()) return error = Fail(file, key, "expected {\"name\", \"id\"}"), false;
      for (const auto& [part, given] : value.items()) {
        const std::string field = key + "." + part;
        if (part != "name" && part != "id" && part != "version")
          return error = Fail(file, field, "unknown setting"), false;
        if (!given.is_string() || given.get<std::string>().empty())
          return error = Fail(file, field, "expected a non-empty string"), false;
        (part == "name" ? newProduct.name : part == "id" ? newProduct.id : newProduct.version) = given.get<std::string>();
      }
      // Waits until all parts are read. Empty strings were refused above, so an empty name or id
      // here means the part is absent; the version may be left out.
      if (newProduct.name.empty() || newProduct.id.empty())
        return error = Fail(file, key, "needs both a name and an id"), false;
      if (!IsProductId(newProduct.id))
        return error = Fail(file, key + ".id",
                            "'" + newProduct.id + "': use lower-case letters, digits, '-' and '_' (it names folders)"),
               false;
    } else if (key == "layers") {
      if (!value.is_array()) return error = Fail(file, key, "expected an array of layer names"), false;
      if (value.size() > kMaxLayers) return error = Fail(file, key, "at most 32 layers"), false;
      std::set<std::string> seen;
      for (size_t i = 0; i < value.size(); ++i) {
        std::string field = key + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) return error = Fail(file, field, "expected a layer name (a string)"), false;
        std::string name = value[i].get<std::string>();
        // Empty names mark unused slots and may repeat. They are still pushed, so later names keep
        // their number: ["Default", "", "Water"] makes Water layer 2.
        if (!name.empty() && !seen.insert(name).second)
          return error = Fail(file, field, "layer '" + name + "' is named twice"), false;
        newLayers.push_back(std::move(name));
      }
    } else if (key == "raysHitTriggers") {
      if (!value.is_boolean()) return error = Fail(file, key, "expected true or false"), false;
      newRaysHitTriggers = value.get<bool>();
    } else if (key == "startScene") {
      if (!value.is_string()) return error = Fail(file, key, "expected a scene name"), false;
      newStart = value.get<std::string>();
    } else if (key == "scenes") {
      if (!value.is_object()) return error = Fail(file, key, "expected an object of scene name -> file"), false;
      for (const auto& [scene, path] : value.items()) {
        if (!path.is_string() || path.get<std::string>().empty())
          return error = Fail(file, key + "." + scene, "expected a scene file path"), false;
        newScenes[scene] = path.get<std::string>();
      }
    } else {
      return error = Fail(file, key, "unknown setting"), false;
    }
  }
  // A missing key and an empty string both end here.
  if (newStart.empty()) return error = Fail(file, "startScene", "missing: name the scene the game starts in"), false;
  if (!newScenes.count(newStart))
    return error = Fail(file, "startScene", "'" + newStart + "' is not in the scene table"), false;

  product = std::move(newProduct);
  layers = std::move(newLayers);
  scenes = std::move(newScenes);
  startScene = std::move(newStart);
  raysHitTriggers = newRaysHitTriggers;
  return true;
}

// An empty name would match the first unused slot, so it is refused before the search.
int ProjectSettings::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// An unused slot and a number out of range both give "".
std::string ProjectSettings::LayerToName(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return "";
  return layers[static_cast<size_t>(layer)];
}

int ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // Load's limit of 32 layers keeps the shift between 0 and 31, and 1u lets bit 31 be set
    // without signed overflow. With Default at 0 and Water at 2, asking for both gives 1 | 4 = 5.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace cr
