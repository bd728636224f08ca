#pragma once
// A picture by asset path. The pixels are read when something first needs them (the renderer).
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct Sprite {
  std::string path;  // asset path, e.g. "ui/button.png"
  std::string file;  // resolved file on disk
  int width = 0;
  int height = 0;
  // 9-slice borders in pixels (left, bottom, right, top); all 0 for a plain picture.
  int border[4] = {0, 0, 0, 0};
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace cr
