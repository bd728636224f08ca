#pragma once
// An axis-aligned rectangle: corner (x, y) and size. Used both in canvas units (y up, corner at the bottom
// left) and in screen pixels (y down, corner at the top left); Contains and the centre do not care which.
#include "engine/core/math.h"

namespace cr {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on the border between two touching buttons hits the one on top.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

  // The rect spanning two corners in any order.
  static Rect FromCorners(Vector2 a, Vector2 b) {
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace cr
