#pragma once
// Colours and the paints that fill shapes: flat, linear and radial gradients.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/art/shape.h"

namespace art {

// Straight (not premultiplied) colour, 0-1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(uint32_t rgb, float alpha = 1);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float amount);  // towards white
Rgba Darker(Rgba c, float amount);   // towards black
Rgba WithAlpha(Rgba c, float alpha);
Rgba Grey(Rgba c);  // the same lightness without colour

using Paint = std::function<Rgba(Vec2)>;

struct ColorStop {
  float at;
  Rgba color;
};

Paint Solid(Rgba c);
Paint Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
Paint Linear(Vec2 from, Vec2 to, Rgba a, Rgba b);
Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer);

}  // namespace art
