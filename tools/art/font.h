#pragma once
// Lettering from a TrueType font (stb_truetype), turned into shapes so that text takes outlines, shadows and
// gradients like any other shape. The shape is built from the glyphs' distance fields.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/art/shape.h"

namespace art {

enum class Align { Left, Centre, Right };

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False with `error` naming the file when it is missing or not a font.
  bool Load(const std::string& file, std::string& error);

  // Advance width of UTF-8 text at a size (the size is the font's ascent-to-descent height in pixels).
  float Width(std::string_view utf8, float size) const;
  // Text whose capital letters are centred vertically on `anchor.y`; `anchor.x` is the left edge, the centre
  // or the right edge by `align`. With `maxWidth` > 0 the size shrinks until the text fits.
  Shape Text(std::string_view utf8, float size, Vec2 anchor, Align align = Align::Centre, float maxWidth = 0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The code points of UTF-8 text (invalid bytes read as U+FFFD).
std::vector<int> DecodeUtf8(std::string_view utf8);

}  // namespace art
