/*
 * Loads the optional JSON sidecar of a picture and copies its "border" array into the sprite. The
 * checks go from presence through readable text, JSON and shape to whether the borders fit, and
 * the first failure ends the read. The sprite's width and height must be set beforehand, because
 * the last check compares against them.
 */
#include "engine/assets/sprite_border.h"

#include <nlohmann/json.hpp>

#include "engine/core/clip.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

namespace cr {

bool ReadSpriteBorder(const std::filesystem::path& pictureFile, const std::string& assetPath, Sprite& sprite,
                      std::string& error) {
  const std::filesystem::path sidecar = pictureFile.string() + ".json";
  std::error_code ec;
  if (!std::filesystem::exists(sidecar, ec)) return true;
  const std::string name = "asset '" + Clip(assetPath) + ".json'";
  std::string why;
  const std::optional<std::string> text = ReadTextFile(sidecar, why);
  if (!text) {
    error = "cannot read " + name + ": " + why;
    return false;
  }
  const std::optional<nlohmann::json> parsed = ParseJson(*text, name, error);
  if (!parsed) return false;
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) {
    error = name + " is not a JSON object";
    return false;
  }
  const auto it = doc.find("border");
  bool good = it != doc.end() && it->is_array() && it->size() == 4;
  // Values gather in a local array, so a sidecar that fails a check leaves sprite.border as it
  // was.
  int border[4] = {0, 0, 0, 0};
  for (int i = 0; good && i < 4; ++i) {
    const auto& v = (*it)[i];
    good = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 65535;
    if (good) border[i] = static_cast<int>(v.get<int64_t>());
  }
  if (!good) {
    error = name + ": \"border\" must be [left, bottom, right, top] in whole pixels";
    return false;
  }
  // Opposite borders may meet but not overlap: 10+10 fits a picture 20 wide, not one 19 wide. The
  // 65535 cap above keeps these sums well inside an int.
  if (border[0] + border[2] > sprite.width || border[1] + border[3] > sprite.height) {
    error = name + ": borders " + std::to_string(border[0]) + "+" + std::to_string(border[2]) + " by " +
            std::to_string(border[1]) + "+" + std::to_string(border[3]) + " do not fit the " +
            std::to_string(sprite.width) + "x" + std::to_string(sprite.height) + " picture";
    return false;
  }
  for (int i = 0; i < 4; ++i) sprite.border[i] = border[i];
  return true;
}

}  // namespace cr
