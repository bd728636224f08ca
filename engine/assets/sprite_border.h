#pragma once
// 9-slice borders come from a sidecar next to the picture: "ui/panel.png.json" holds
//   {"border": [left, bottom, right, top]}
// in pixels (the order of Sprite::border). A picture without a sidecar has no borders.
#include <filesystem>
#include <string>

#include "engine/assets/sprite.h"

namespace cr {

// Reads the sidecar of `pictureFile` (if there is one) into `sprite.border`. False with `error` naming the
// sidecar when it is not JSON, the border is not four whole non-negative numbers, or the borders do not fit
// inside the picture.
bool ReadSpriteBorder(const std::filesystem::path& pictureFile, const std::string& assetPath, Sprite& sprite,
                      std::string& error);

}  // namespace cr
