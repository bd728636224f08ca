#pragma once
// An RGBA picture being drawn: shapes filled with paints, composited "over" with antialiased edges.
#include <string>
#include <vector>

#include "tools/art/paint.h"
#include "tools/art/shape.h"

namespace art {

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {float(width_), float(height_)}; }
  Vec2 centre() const { return size() * 0.5f; }

  // `softness` widens the edge (1 = one antialiased pixel; larger values blur, for shadows and glows).
  void Fill(const Shape& shape, const Paint& paint, float softness = 1);
  void Fill(const Shape& shape, Rgba color, float softness = 1) { Fill(shape, Solid(color), softness); }
  // A soft shadow of the shape, moved by `offset`.
  void Shadow(const Shape& shape, Vec2 offset, float blur, Rgba color);
  // The shape with an outline of `width` around it (the outline lies outside the shape).
  void Outlined(const Shape& shape, const Paint& paint, Rgba outline, float width);
  void Outlined(const Shape& shape, Rgba color, Rgba outline, float width) {
    Outlined(shape, Solid(color), outline, width);
  }

  // Another canvas composited over this one, its top left at `at`, scaled by `scale` (box-filtered).
  void Draw(const Canvas& picture, Vec2 at, float scale);

  // Straight-alpha 8-bit RGBA rows, top row first.
  std::vector<unsigned char> Pixels() const;
  // Straight-alpha colour of one pixel.
  Rgba At(int x, int y) const;

 private:
  void BleedEdges(std::vector<unsigned char>& rgba) const;
  int width_, height_;
  std::vector<float> premultiplied_;  // r, g, b, a per pixel
};

}  // namespace art
