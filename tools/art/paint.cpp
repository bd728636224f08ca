/*
 * Builds colours and wraps them as functions from a point to a colour. The closures own what they
 * need, so a paint outlives the call that made it.
 */
#include "tools/art/paint.h"

#include <algorithm>
#include <memory>

namespace art {

Rgba Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighter(Rgba c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darker(Rgba c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Rgba Grey(Rgba c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l, l, l, c.a};
}

Paint Solid(Rgba c) {
  return [c](Vec2) { return c; };
}

// `stops` needs at least one entry, in ascending order of `at`; copies of the paint share one
// list. With stops at 0, 0.5 and 1, a point a quarter of the way along gets t = 0.25, an even mix
// of the first two.
Paint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
  auto s = std::make_shared<const std::vector<ColorStop>>(std::move(stops));
  const Vec2 d = to - from;
  // Keeps the division finite when both ends coincide.
  const float len2 = std::max(glm::dot(d, d), 1e-6f);
  return [s, from, d, len2](Vec2 p) {
    const float t = std::clamp(glm::dot(p - from, d) / len2, 0.f, 1.f);
    const auto& v = *s;
    if (t <= v.front().at) return v.front().color;
    for (size_t i = 1; i < v.size(); ++i)
      if (t <= v[i].at)
        return Mix(v[i - 1].color, v[i].color, (t - v[i - 1].at) / std::max(v[i].at - v[i - 1].at, 1e-6f));
    return v.back().color;
  };
}

Paint Linear(Vec2 from, Vec2 to, Rgba a, Rgba b) { return Linear(from, to, {{0, a}, {1, b}}); }

Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer) {
  return [=](Vec2 p) { return Mix(inner, outer, std::clamp(glm::length(p - centre) / radius, 0.f, 1.f)); };
}

}  // namespace art
