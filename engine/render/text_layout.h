#pragma once
// Where each glyph of a Text goes: lines broken at spaces to fit the rect's width (a word longer than the
// width stays whole and overflows), '\n' starts a new line, and the block lines up with the rect as the
// alignment says. Canvas units, y up.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace cr {

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vector2 pen;  // the glyph's origin on its baseline
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // blanks left out
  int lineCount = 0;
  Rect bounds;  // the lines' advance boxes (line height tall), for tests and hit checks
};

TextLayout LayoutText(FontAtlas& font, std::u32string_view text, float fontSize, TextAnchor alignment,
                      const Rect& rect);

}  // namespace cr
