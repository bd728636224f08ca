/*
 * Keeps a picture as premultiplied floats and layers shapes and other canvases over it, so the
 * order of calls decides what covers what. Shadow and Outlined both end in Fill, which turns a
 * shape's signed distance into coverage and blends the paint by it. Draw blends averaged pixels of
 * another canvas with the same formula. Pixels converts the result to straight 8-bit colour and
 * leaves the canvas as it was, so drawing can go on afterwards.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(size_t(width) * size_t(height) * 4, 0.f) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
  // The edge fades out half of `softness` beyond the outline, so the bounds must grow before they
  // are clipped to the canvas; otherwise a wide blur would end in a straight cut.
  const Bounds b = shape.bounds.Expanded(softness + 1);
  const int x0 = std::max(0, int(std::floor(b.x0))), y0 = std::max(0, int(std::floor(b.y0)));
  const int x1 = std::min(width_, int(std::ceil(b.x1))), y1 = std::min(height_, int(std::ceil(b.y1)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const float d = shape.sdf(p);
      // Distance is negative inside. With softness 8 a pixel 4 inside gets 1, one on the outline
      // 0.5 and one 4 outside 0. The division needs a softness above 0.
      const float coverage = std::clamp(0.5f - d / softness, 0.f, 1.f);
      if (coverage <= 0) continue;
      const Rgba c = paint(p);
      const float a = std::clamp(c.a, 0.f, 1.f) * coverage;
      float* px = &premultiplied_[(size_t(y) * width_ + x) * 4];
      px[0] = c.r * a + px[0] * (1 - a);
      px[1] = c.g * a + px[1] * (1 - a);
      px[2] = c.b * a + px[2] * (1 - a);
      px[3] = a + px[3] * (1 - a);
    }
}

void Canvas::Shadow(const Shape& shape, Vec2 offset, float blur, Rgba color) {
  Fill(Translate(shape, offset), color, blur);
}

void Canvas::Outlined(const Shape& shape, const Paint& paint, Rgba outline, float width) {
  // The grown shape goes down first and the shape then covers its middle, so a translucent paint
  // lets the outline colour show through.
  Fill(Grow(shape, width), outline);
  Fill(shape, paint);
}

void Canvas::Draw(const Canvas& picture, Vec2 at, float scale) {
  const int w = int(std::ceil(picture.width_ * scale)), h = int(std::ceil(picture.height_ * scale));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = int(at.x) + x, dy = int(at.y) + y;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      // Average the source pixels under this one.
      const int sx0 = int(x / scale), sy0 = int(y / scale);
      // At scale 0.5, x = 3 averages source columns 6 and 7. At scale 2, x = 2 gives 1 for both
      // ends, and the minimum of one column keeps the range from being empty.
      const int sx1 = std::min(picture.width_, std::max(sx0 + 1, int((x + 1) / scale)));
      const int sy1 = std::min(picture.height_, std::max(sy0 + 1, int((y + 1) / scale)));
      float sum[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n)
          for (int k = 0; k < 4; ++k) sum[k] += picture.premultiplied_[(size_t(sy) * picture.width_ + sx) * 4 + k];
      if (n == 0) continue;
      float* px = &premultiplied_[(size_t(dy) * width_ + dx) * 4];
      const float a = sum[3] / n;
      // The source colour already carries its alpha, so it is added unscaled, and clear source
      // pixels do not darken the average.
      for (int k = 0; k < 3; ++k) px[k] = sum[k] / n + px[k] * (1 - a);
      px[3] = a + px[3] * (1 - a);
    }
}

std::vector<unsigned char> Canvas::Pixels() const {
  std::vector<unsigned char> out(premultiplied_.size());
  for (size_t i = 0; i < premultiplied_.size(); i += 4) {
    const float a = premultiplied_[i + 3];
    for (int k = 0; k < 3; ++k) {
      const float v = a > 0 ? premultiplied_[i + k] / a : 0.f;
      out[i + k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    }
    out[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
  }
  BleedEdges(out);
  return out;
}

void Canvas::BleedEdges(std::vector<unsigned char>& rgba) const {
  // Clear pixels next to ink take their neighbours' colour, so filtering a scaled picture
  // never blends in black from the transparent surround.
  std::vector<unsigned char> known(size_t(width_) * height_);
  for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0;
  for (int pass = 0; pass < 4; ++pass) {
    // Pixels filled in this pass are marked only in `next`, so colour spreads one pixel per pass,
    // four in all, whatever the scan order. Alpha stays 0.
    std::vector<unsigned char> next = known;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t i = size_t(y) * width_ + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const size_t j = size_t(ny) * width_ + nx;
            if (!known[j]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += rgba[j * 4 + k];
            ++n;
          }
        if (n == 0) continue;
        for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = static_cast<unsigned char>(sum[k] / n);
        next[i] = 1;
      }
    known.swap(next);
  }
}

Rgba Canvas::At(int x, int y) const {
  // There is no range check: x and y must lie inside the canvas.
  const float* px = &premultiplied_[(size_t(y) * width_ + x) * 4];
  const float a = px[3];
  if (a <= 0) return {0, 0, 0, 0};
  return {px[0] / a, px[1] / a, px[2] / a, a};
}

}  // namespace art
