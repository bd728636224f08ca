// Text placement with the real UI font: lines, breaks and alignment inside a rect.
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/renderer.h"
#include "engine/render/utf8.h"

namespace {

using cr::Rect;
using cr::TextAnchor;

// Measures with a real font, so the expected values are derived from the font's own line height
// and measured widths instead of being written down as pixels. On a machine without the font the
// tests are skipped, not failed.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(cr::Renderer::kSystemFont, std::ios::binary);
    if (!in) GTEST_SKIP() << "the UI font " << cr::Renderer::kSystemFont << " is not installed (fonts-dejavu-core)";
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(font.Load(std::move(bytes), error)) << error;
  }
  // Decoding comes first because layout works on code points, not bytes.
  cr::TextLayout Lay(const std::string& text, float size, TextAnchor anchor, Rect rect) {
    return cr::LayoutText(font, cr::DecodeUtf8(text), size, anchor, rect);
  }
  cr::FontAtlas font;
};

TEST_F(TextLayoutTest, AlignsTheBlockAsTheAnchorSays) {
  // Y points up here: the rect runs from 100 to 700 across and from 200 at the bottom to 500 at
  // the top, with its centre at (400, 350).
  const Rect rect{100, 200, 600, 300};
  struct Case {
    TextAnchor anchor;
    float wantX;  // where the line starts
    float wantY;  // bottom of the block
  };
  const float w = Lay("Circuit Rush", 40, TextAnchor::UpperLeft, rect).bounds.width;
  // lineHeight is for size 1, so it is multiplied by the text size. An upper anchor then puts the
  // block's bottom at 500 - h, and a lower one at 200.
  const float h = font.lineHeight() * 40;
  const Case cases[] = {
      {TextAnchor::UpperLeft, 100, 500 - h},
      {TextAnchor::MiddleCenter, 100 + (600 - w) / 2, 350 - h / 2},
      {TextAnchor::LowerRight, 700 - w, 200},
      {TextAnchor::UpperCenter, 100 + (600 - w) / 2, 500 - h},
  };
  for (const Case& c : cases) {
    cr::TextLayout l = Lay("Circuit Rush", 40, c.anchor, rect);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_NEAR(l.bounds.x, c.wantX, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(l.bounds.y, c.wantY, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_EQ(l.glyphs.size(), 11u);  // the space draws nothing
  }
}

TEST_F(TextLayoutTest, BreaksAtSpacesToFitTheWidth) {
  const Rect narrow{0, 0, 260, 400};
  cr::TextLayout l = Lay("Six circuits. Four rivals. One finish line.", 28, TextAnchor::UpperLeft, narrow);
  EXPECT_GE(l.lineCount, 2);
  EXPECT_LE(l.bounds.width, narrow.width);
  EXPECT_NEAR(l.bounds.height, l.lineCount * font.lineHeight() * 28, 0.01f);
  // Each line starts at the left edge: every line's first glyph sits at x = 0.
  int starts = 0;
  // Counts the glyphs whose pen is at exactly 0. The pen is compared and not the ink, since a
  // letter's ink may begin a little to the side. A space carried over to a new line would push its
  // first glyph off 0 and leave the count short.
  for (const auto& g : l.glyphs) starts += g.pen.x == 0.f;
  EXPECT_EQ(starts, l.lineCount);
}

TEST_F(TextLayoutTest, NewlinesBreakAndLongWordsOverflowWhole) {
  EXPECT_EQ(Lay("1:02.5\n2:11.0", 30, TextAnchor::UpperLeft, {0, 0, 800, 100}).lineCount, 2);
  // With no space to break at, the word is neither split nor cut: it stays on one line and its
  // bounds go past the 50 of the rect.
  cr::TextLayout word = Lay("Supercalifragilistic", 30, TextAnchor::UpperLeft, {0, 0, 50, 100});
  EXPECT_EQ(word.lineCount, 1);
  EXPECT_GT(word.bounds.width, 50);
  EXPECT_EQ(Lay("", 30, TextAnchor::UpperLeft, {0, 0, 50, 100}).glyphs.size(), 0u);
}

TEST_F(TextLayoutTest, OrdinalSignIsAGlyphOfItsOwn) {
  cr::TextLayout l = Lay("2º", 40, TextAnchor::UpperLeft, {0, 0, 400, 100});
  // The sign takes two bytes in UTF-8, so text read byte by byte would give three code points
  // here.
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[1].codepoint, U'\u00BA');
  EXPECT_TRUE(font.Glyph(U'\u00BA').inFont);
  // A width above 0 means the glyph has a picture in the atlas and isn't just a blank advance.
  EXPECT_GT(font.Glyph(U'\u00BA').atlasW, 0);
}

TEST_F(TextLayoutTest, SizeScalesTheLine) {
  float small = Lay("0:45.120", 20, TextAnchor::UpperLeft, {0, 0, 1000, 100}).bounds.width;
  float big = Lay("0:45.120", 60, TextAnchor::UpperLeft, {0, 0, 1000, 100}).bounds.width;
  // Width grows in step with size, 20 to 60 giving exactly three times, which would fail if
  // advances were rounded to whole pixels.
  EXPECT_NEAR(big, small * 3, 0.01f);
}

}  // namespace
