/*
 * Turns font outlines into distance-field glyphs on demand and packs them left to right on shelves
 * that fill one greyscale atlas from the top. Load must succeed before Glyph or Kerning, since
 * both read the parsed font. Glyph caches its result, blanks included, and widens a span of dirty
 * rows that TakeDirtyRows hands out and resets, so a caller can upload just the changed rows.
 */
#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>

namespace cr {

struct FontAtlas::Impl {
  // The parsed font info points into these bytes, so they must live and stay put as long as it is
  // used.
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to atlas pixels
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()), pixels_(size_t(kAtlasSize) * kAtlasSize, 0) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(std::vector<unsigned char> fontFile, std::string& error) {
  impl_->file = std::move(fontFile);
  const unsigned char* data = impl_->file.data();
  int offset = impl_->file.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) {
    error = "not a TrueType font";
    return false;
  }
  impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(kEmPixels));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
  // Font units to ems: with 2048 units an em the scale is 48 / 2048, so an ascent of 1638 becomes
  // about 0.8.
  const float toEm = impl_->scale / kEmPixels;
  ascent_ = ascent * toEm;
  descent_ = descent * toEm;
  lineGap_ = lineGap * toEm;
  glyphs_.clear();
  return true;
}

const GlyphInfo& FontAtlas::Glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  GlyphInfo g;
  const float toEm = impl_->scale / kEmPixels;
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  g.inFont = index != 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
  g.advance = advance * toEm;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The field is 128 on the outline and drops by 128 / 6 a pixel outwards, reaching 0 at the
  // padding's edge.
  unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, impl_->scale, index, kPadding, kEdge,
                                         static_cast<float>(kEdge) / kPadding, &w, &h, &xoff, &yoff);
  if (sdf && w > 0 && h > 0) {
    // No room left on this shelf: start another below its tallest glyph, keeping a one-pixel gap.
    if (shelfX_ + w + 1 > kAtlasSize) {
      shelfX_ = 1;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    // A full atlas leaves the glyph blank; it holds far more glyphs than the game's texts use.
    if (shelfY_ + h + 1 <= kAtlasSize) {
      for (int row = 0; row < h; ++row)
        std::copy_n(sdf + size_t(row) * w, w, pixels_.begin() + (size_t(shelfY_ + row) * kAtlasSize + shelfX_));
      g.atlasX = shelfX_, g.atlasY = shelfY_, g.atlasW = w, g.atlasH = h;
      g.x0 = xoff / float(kEmPixels);
      g.x1 = (xoff + w) / float(kEmPixels);
      // The bitmap's offsets run down from the baseline, hence the signs: yoff -36 and h 40 give
      // y1 = 0.75 and y0 = -0.083.
      g.y1 = -yoff / float(kEmPixels);
      g.y0 = -(yoff + h) / float(kEmPixels);
      // An empty span starts at this glyph's rows; taking the minimum with its resting 0 would
      // mark everything from the top.
      if (dirtyEnd_ <= dirtyFirst_) dirtyFirst_ = shelfY_, dirtyEnd_ = shelfY_ + h;
      dirtyFirst_ = std::min(dirtyFirst_, shelfY_);
      dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + h);
      shelfX_ += w + 1;
      shelfHeight_ = std::max(shelfHeight_, h);
    }
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return glyphs_.emplace(codepoint, g).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
  return k * impl_->scale / kEmPixels;
}

bool FontAtlas::TakeDirtyRows(int& firstRow, int& endRow) {
  if (dirtyEnd_ <= dirtyFirst_) return false;
  firstRow = dirtyFirst_;
  endRow = dirtyEnd_;
  dirtyFirst_ = dirtyEnd_ = 0;
  return true;
}

}  // namespace cr
