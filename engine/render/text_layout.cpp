/*
 * Turns a string into glyph positions in two passes: the text is first cut into lines, then each
 * line is placed against the rect. Paragraphs split at newlines go through BreakParagraph, which
 * measures candidate lines with Measurer and records index ranges into the text. The placing loop
 * walks those ranges with the same spacing rules as Measurer, and the two must stay in step or
 * lines would be aligned by a width they don't have.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace cr {

namespace {

struct Line {
  size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
  float width = 0;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsDrawable(char32_t c) { return c >= 0x20 && c != 0x7F; }

class Measurer {
 public:
  Measurer(FontAtlas& font, float size) : font_(font), size_(size) {}
  // Width of text[begin, end) as drawn on one line.
  float Width(std::u32string_view text, size_t begin, size_t end) {
    float w = 0;
    char32_t prev = 0;
    for (size_t i = begin; i < end; ++i) {
      char32_t c = IsSpace(text[i]) ? U' ' : text[i];
      if (!IsDrawable(c)) continue;
      // Kerning applies between drawn characters only; a skipped control character leaves prev
      // alone, so its neighbours still kern as a pair.
      if (prev) w += font_.Kerning(prev, c) * size_;
      w += font_.Glyph(c).advance * size_;
      prev = c;
    }
    return w;
  }

 private:
  FontAtlas& font_;
  float size_;
};

// Greedy breaking at spaces within one paragraph [begin, end).
void BreakParagraph(std::u32string_view text, size_t begin, size_t end, float maxWidth, Measurer& m,
                    std::vector<Line>& out) {
  size_t lineBegin = begin;
  size_t lineEnd = begin;  // end of the last word that fits
  size_t i = begin;
  while (i < end) {
    size_t wordBegin = i;
    while (wordBegin < end && IsSpace(text[wordBegin])) ++wordBegin;
    size_t wordEnd = wordBegin;
    while (wordEnd < end && !IsSpace(text[wordEnd])) ++wordEnd;
    if (wordBegin == wordEnd) break;  // only spaces remain
    // The first word of a line is never tested, which is how an overlong word stays whole. If "aa
    // bb" fits and "aa bb cc" does not, "aa bb" is stored and the next line begins at "cc",
    // dropping the spaces between.
    if (lineEnd > lineBegin && m.Width(text, lineBegin, wordEnd) > maxWidth) {
      out.push_back({lineBegin, lineEnd, m.Width(text, lineBegin, lineEnd)});
      lineBegin = wordBegin;
    }
    lineEnd = wordEnd;
    i = wordEnd;
  }
  // Runs for an empty paragraph too, so blank lines keep their height.
  out.push_back({lineBegin, lineEnd, m.Width(text, lineBegin, lineEnd)});
}

}  // namespace

TextLayout LayoutText(FontAtlas& font, std::u32string_view text, float fontSize, TextAnchor alignment,
                      const Rect& rect) {
  TextLayout layout;
  if (fontSize <= 0) return layout;
  Measurer measure(font, fontSize);
  std::vector<Line> lines;
  size_t start = 0;
  // Goes one step past the last character so that the final paragraph is closed without a newline;
  // empty text therefore yields one empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      size_t end = i;
      if (end > start && text[end - 1] == U'\r') --end;
      BreakParagraph(text, start, end, rect.width, measure, lines);
      start = i + 1;
    }
  }

  const float lineHeight = font.lineHeight() * fontSize;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Fractions of the rect. For a rect from y 10 to 110 and a block 40 high, an anchor.y of 1 puts
  // the block's top at 110, 0.5 at 80 and 0 at 50.
  const Vector2 anchor = TextAnchorPoint(alignment);
  // Top of the block: against the top, centred, or against the bottom of the rect.
  const float top = rect.y + rect.height * anchor.y + blockHeight * (1.f - anchor.y);
  layout.lineCount = static_cast<int>(lines.size());

  float minX = rect.x + rect.width, maxX = rect.x;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    // A line wider than the rect makes the slack negative, so it sticks out on the side or sides
    // away from the anchor.
    float x = rect.x + (rect.width - line.width) * anchor.x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + line.width);
    float baseline = top - lineHeight * static_cast<float>(n) - font.ascent() * fontSize;
    char32_t prev = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      char32_t c = IsSpace(text[i]) ? U' ' : text[i];
      if (!IsDrawable(c)) continue;
      if (prev) x += font.Kerning(prev, c) * fontSize;
      const GlyphInfo& g = font.Glyph(c);
      // Glyphs with no area in the atlas still move the pen below.
      if (g.atlasW > 0) layout.glyphs.push_back({c, {x, baseline}});
      x += g.advance * fontSize;
      prev = c;
    }
  }
  layout.bounds = {std::min(minX, maxX), top - blockHeight, std::max(0.f, maxX - minX), blockHeight};
  return layout;
}

}  // namespace cr
