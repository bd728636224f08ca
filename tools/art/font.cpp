/*
 * Turns text into one distance field that the canvas can fill, grow or blur like other shapes.
 * Load must succeed before Width or Text is called, since both read the font data it stores. Text
 * decodes the UTF-8, measures it with Width, lays glyph fields along a moving pen and merges them
 * into a single Field. The returned shape shares ownership of that Field and does not refer back
 * to the Font.
 */
#include "tools/art/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace art {

namespace {

// Glyph distance fields reach this many pixels beyond the outline: outlines plus half their blur stay below it.
constexpr int kPadding = 24;
constexpr float kOnEdge = 128.f;
// One pixel of distance is about 5.29 byte steps, so the 127 steps above the edge value cover the
// 24 pixels of padding.
constexpr float kPerPixel = 127.f / kPadding;

// A distance field in pixels over a box of the canvas; far outside it reads as "far away".
struct Field {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> d;

  float Sample(Vec2 p) const {
    // Values belong to pixel centres, hence the half pixel: sampling at x0 + 0.5 lands exactly on
    // column 0.
    const float fx = p.x - x0 - 0.5f, fy = p.y - y0 - 0.5f;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    auto at = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= w || y >= h) return float(kPadding);
      return d[size_t(y) * w + x];
    };
    // Beyond the field the distance keeps growing, so wide outlines and blurs end at the letters.
    const float outX = std::max({float(x0) - p.x, 0.f, p.x - float(x0 + w)});
    const float outY = std::max({float(y0) - p.y, 0.f, p.y - float(y0 + h)});
    // A point 3 pixels left of the box and 4 above it reads 24 + 5 = 29.
    if (outX > 0 || outY > 0) return kPadding + std::sqrt(outX * outX + outY * outY);
    // Blends the four nearest values, first along x and then along y, so edges stay smooth between
    // pixel centres.
    const float tx = fx - ix, ty = fy - iy;
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
  }
};

}  // namespace

std::vector<int> DecodeUtf8(std::string_view s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = 0xFFFD, extra = 0;
    // The lead byte gives the length and the top bits. The bytes C3 A9 start with 3, and the next
    // step makes (3 << 6) | 0x29 = 0xE9.
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, extra = 3;
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      // A sequence that breaks off yields one U+FFFD. The byte that broke it is not consumed, so
      // it is decoded afresh as the start of the next character.
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        cp = 0xFFFD;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out.push_back(cp);
  }
  return out;
}

struct Font::Impl {
  // The stb_truetype info points into these bytes, so they must stay in place as long as `info` is
  // used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float capHeight = 0.7f;  // of the font's size, measured from "H"
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open font '" + file + "'";
    return false;
  }
  impl_->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (impl_->bytes.empty() || !stbtt_InitFont(&impl_->info, impl_->bytes.data(), 0)) {
    error = "'" + file + "' is not a TrueType font";
    return false;
  }
  int x0, y0, x1, y1;
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, 100.f);
  // An H that is 72 pixels tall at size 100 gives 0.72. A font without an H box keeps the default.
  if (stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1)) impl_->capHeight = (y1 - y0) * scale / 100.f;
  return true;
}

float Font::Width(std::string_view utf8, float size) const {
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  const auto cps = DecodeUtf8(utf8);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &advance, &bearing);
    w += advance * scale;
    // Kerning applies between neighbours only, so the last character adds just its advance. Text
    // moves its pen by the same sums, which keeps alignment true to this width.
    if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]) * scale;
  }
  return w;
}

Shape Font::Text(std::string_view utf8, float size, Vec2 anchor, Align align, float maxWidth) const {
  float width = Width(utf8, size);
  if (maxWidth > 0 && width > maxWidth) {
    // Width grows in proportion to size, so one step is enough: 300 wide at size 60 with a limit
    // of 200 becomes size 40.
    size *= maxWidth / width;
    width = maxWidth;
  }
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  // y grows downward, so the baseline lies half a capital's height below the anchor: 35 pixels at
  // size 100 with capHeight 0.7.
  const float baseline = anchor.y + impl_->capHeight * size * 0.5f;
  float pen = anchor.x - (align == Align::Centre ? width * 0.5f : align == Align::Right ? width : 0.f);

  struct Glyph {
    int x, y, w, h;
    std::vector<float> d;
  };
  std::vector<Glyph> glyphs;
  const auto cps = DecodeUtf8(utf8);
  for (size_t i = 0; i < cps.size(); ++i) {
    int gw = 0, gh = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, cps[i], kPadding,
                                               static_cast<unsigned char>(kOnEdge), kPerPixel, &gw, &gh, &xoff, &yoff);
    // A space has no outline and gives no field, but the pen below still advances.
    if (sdf) {
      // Only the glyph's position is rounded to whole pixels. The pen keeps its fraction, so
      // rounding errors do not add up along the line.
      Glyph g{int(std::lround(pen)) + xoff, int(std::lround(baseline)) + yoff, gw, gh, {}};
      g.d.resize(size_t(gw) * gh);
      // stb_truetype stores larger values inside the letter; the subtraction flips this to
      // negative inside, as Canvas::Fill expects. 255 becomes -24 and 128 becomes 0.
      for (size_t k = 0; k < g.d.size(); ++k) g.d[k] = (kOnEdge - sdf[k]) / kPerPixel;
      stbtt_FreeSDF(sdf, nullptr);
      glyphs.push_back(std::move(g));
    }
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]) * scale;
  }

  auto field = std::make_shared<Field>();
  if (glyphs.empty()) return {[](Vec2) { return float(kPadding); }, {anchor.x, anchor.y, anchor.x, anchor.y}};
  int x0 = glyphs[0].x, y0 = glyphs[0].y, x1 = x0, y1 = y0;
  for (const auto& g : glyphs) {
    x0 = std::min(x0, g.x);
    y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.w);
    y1 = std::max(y1, g.y + g.h);
  }
  field->x0 = x0;
  field->y0 = y0;
  field->w = x1 - x0;
  field->h = y1 - y0;
  field->d.assign(size_t(field->w) * field->h, float(kPadding));
  for (const auto& g : glyphs)
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        float& slot = field->d[size_t(g.y - y0 + y) * field->w + (g.x - x0 + x)];
        // Padded glyph boxes overlap, and the smaller distance wins, which joins the letters
        // instead of letting one box erase its neighbour.
        slot = std::min(slot, g.d[size_t(y) * g.w + x]);
      }
  return {[field](Vec2 p) { return field->Sample(p); }, {float(x0), float(y0), float(x1), float(y1)}};
}

}  // namespace art
