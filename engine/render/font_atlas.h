#pragma once
// The UI font as signed-distance-field glyphs in one greyscale atlas, so one set of glyphs stays sharp at
// every text size. Glyphs are made the first time a text uses them. Metrics are in ems (1 = the font size).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cr {

struct GlyphInfo {
  float advance = 0;                                   // ems
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;                // quad from the pen on the baseline, ems, y up
  int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;  // pixels; 0 wide for blanks
  bool inFont = true;                                  // false: the font's missing-glyph box stands in
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 2048;
  static constexpr int kEmPixels = 48;  // glyph size in the atlas
  static constexpr int kPadding = 6;    // distance field reach beyond the outline, atlas pixels
  static constexpr unsigned char kEdge = 128;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Takes a TrueType file's bytes; false with `error` when they are not a usable font.
  bool Load(std::vector<unsigned char> fontFile, std::string& error);

  const GlyphInfo& Glyph(char32_t codepoint);
  float Kerning(char32_t left, char32_t right) const;
  float ascent() const { return ascent_; }    // ems above the baseline
  float descent() const { return descent_; }  // ems below the baseline (negative)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  const std::vector<unsigned char>& pixels() const { return pixels_; }
  // Rows changed since the last call, [firstRow, endRow); false when nothing changed.
  bool TakeDirtyRows(int& firstRow, int& endRow);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::vector<unsigned char> pixels_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int dirtyFirst_ = 0, dirtyEnd_ = 0;
};

}  // namespace cr
