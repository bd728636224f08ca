#pragma once
// 2D shapes as signed distance functions (pixels, negative inside, y down), with a bounding box so the
// canvas only evaluates them where they can have ink. Distances stay exact for the primitives and for rigid
// transforms; booleans and skews give bounds that are good enough for one-pixel antialiasing.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace art {

using Vec2 = glm::vec2;

struct Bounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Bounds Expanded(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  static Bounds Union(const Bounds& a, const Bounds& b);
  static Bounds Intersection(const Bounds& a, const Bounds& b);
};

struct Shape {
  std::function<float(Vec2)> sdf;
  Bounds bounds;
  float operator()(Vec2 p) const { return sdf(p); }
};

// Primitives.
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
Shape Rect(Vec2 min, Vec2 max);
Shape RoundRect(Vec2 min, Vec2 max, float radius);
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A simple polygon (either winding).
Shape Polygon(std::vector<Vec2> points);
// A regular star; rotation 0 points the first tip straight up.
Shape Star(Vec2 centre, float outer, float inner, int tips = 5, float rotationDeg = 0);
// A regular polygon; rotation 0 puts a corner straight up.
Shape RegularPolygon(Vec2 centre, float radius, int sides, float rotationDeg = 0);
// The part of a ring between two angles (degrees, 0 = right, clockwise on screen since y points down).
Shape Arc(Vec2 centre, float radius, float width, float fromDeg, float toDeg);
// The half plane left of the directed line a->b (on screen, y down), for cutting shapes.
Shape HalfPlane(Vec2 a, Vec2 b);

// Booleans and offsets.
Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& s, float distance);  // negative shrinks
Shape Stroke(const Shape& s, float width);   // a band of `width` centred on the outline

// Transforms.
Shape Translate(const Shape& s, Vec2 offset);
Shape Rotate(const Shape& s, Vec2 pivot, float degrees);
Shape Scale(const Shape& s, Vec2 pivot, float factor);
// Leans the shape right by `amount` pixels per pixel of height above `baseY` (for italic lettering).
Shape Skew(const Shape& s, float baseY, float amount);

}  // namespace art
