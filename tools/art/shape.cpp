/*
 * Builds shapes as closures that return a signed distance, paired with a box worked out at once
 * when the shape is made. Primitives measure from captured numbers or a shared point list.
 * Combinators capture copies of their inputs and call them later, so a composed shape stays valid
 * after its parts go out of scope, and a lookup at one point runs down through the nested
 * closures. Transforms move the query point backwards but the box forwards.
 */
#include "tools/art/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFar = 1e6f;

Bounds BoundsOf(const std::vector<Vec2>& points) {
  // Starting inside out lets the first point replace all four sides; an empty list returns this
  // inverted box.
  Bounds b{kFar, kFar, -kFar, -kFar};
  for (Vec2 p : points) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

Vec2 RotateVec(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Bounds Bounds::Union(const Bounds& a, const Bounds& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not overlap give an inverted result: x from 0 to 10 against 20 to 30 yields x0 =
// 20 and x1 = 10.
Bounds Bounds::Intersection(const Bounds& a, const Bounds& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return glm::length(p - centre) - radius; },
          {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}};
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  // Scaled-circle distance: exact on the axes, close enough elsewhere for antialiasing.
  const float k = std::min(radii.x, radii.y);
  return {[=](Vec2 p) { return (glm::length((p - centre) / radii) - 1.f) * k; },
          {centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y}};
}

Shape Rect(Vec2 min, Vec2 max) { return RoundRect(min, max, 0); }

Shape RoundRect(Vec2 min, Vec2 max, float radius) {
  const Vec2 c = (min + max) * 0.5f;
  const Vec2 half = (max - min) * 0.5f;
  // Capping at the shorter half side keeps the corners from overlapping: a 10 by 4 box with radius
  // 5 gets r = 2.
  const float r = std::min(radius, std::min(half.x, half.y));
  return {[=](Vec2 p) {
            const Vec2 q = glm::abs(p - c) - half + Vec2(r);
            // The first term measures outside the inner box, the second inside it. With half = (5,
            // 2) and r = 0, a point 3 right of and 4 below the lower right corner has q = (3, 4)
            // and distance 5; the centre has q = (-5, -2) and distance -2.
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
          },
          {min.x, min.y, max.x, max.y}};
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return {[=](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float len2 = glm::dot(ba, ba);
            // h is the nearest position along the segment, 0 at a and 1 at b. When both ends
            // coincide it stays 0, which avoids dividing by zero and leaves a circle.
            const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
            return glm::length(pa - ba * h) - radius;
          },
          Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.Expanded(radius)};
}

Shape Polygon(std::vector<Vec2> points) {
  // Copies of the shape share this one immutable list instead of duplicating the points.
  // Evaluating the shape reads v[0], so the list must not be empty.
  auto pts = std::make_shared<const std::vector<Vec2>>(std::move(points));
  const Bounds b = BoundsOf(*pts);
  return {[pts](Vec2 p) {
            const auto& v = *pts;
            const size_t n = v.size();
            float d = glm::dot(p - v[0], p - v[0]);
            float s = 1;
            // j trails i by one and starts at the last point, so the closing edge is covered too.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              const Vec2 e = v[j] - v[i], w = p - v[i];
              const float len2 = glm::dot(e, e);
              const Vec2 bv = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.f, 1.f) : 0.f);
              d = std::min(d, glm::dot(bv, bv));
              // Counts edges crossed by a ray going towards larger x; an odd number of sign flips
              // means inside. Pairing >= with < makes a corner shared by two edges count once.
              const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          b};
}

Shape Star(Vec2 centre, float outer, float inner, int tips, float rotationDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < tips * 2; ++i) {
    // The -90 turns the first tip up, as y points down. Five tips give ten points 36 degrees
    // apart, even ones on the outer radius and odd ones on the inner.
    const float angle = (rotationDeg - 90.f) * kPi / 180.f + i * kPi / tips;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * r);
  }
  return Polygon(std::move(pts));
}

Shape RegularPolygon(Vec2 centre, float radius, int sides, float rotationDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i) {
    const float angle = (rotationDeg - 90.f) * kPi / 180.f + i * 2 * kPi / sides;
    pts.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * radius);
  }
  return Polygon(std::move(pts));
}

Shape Arc(Vec2 centre, float radius, float width, float fromDeg, float toDeg) {
  // The arc's middle direction and half opening; the ends are rounded like a capsule.
  const float mid = (fromDeg + toDeg) * 0.5f * kPi / 180.f;
  const float half = std::abs(toDeg - fromDeg) * 0.5f * kPi / 180.f;
  const float w = width * 0.5f;
  return {[=](Vec2 p) {
            // Turning the middle direction onto the x axis and folding y makes both ends coincide,
            // so one end point is enough to test. From 0 to 90 degrees, mid and half are both 45.
            Vec2 q = RotateVec(p - centre, -mid);
            q.y = std::abs(q.y);
            const Vec2 sc(std::cos(half), std::sin(half));
            // Inside the opening: distance to the circle; beyond it: distance to the end point.
            if (sc.x * q.y > sc.y * q.x) return glm::length(q - sc * radius) - w;
            return std::abs(glm::length(q) - radius) - w;
          },
          {centre.x - radius - w, centre.y - radius - w, centre.x + radius + w, centre.y + radius + w}};
}

Shape HalfPlane(Vec2 a, Vec2 b) {
  const Vec2 dir = glm::normalize(b - a);
  // Left of a->b on screen (y down) is the side the normal (dir.y, -dir.x) points to.
  const Vec2 n(dir.y, -dir.x);
  // For a->b pointing right, n is (0, -1), so a point 5 pixels above the line gives -5, inside.
  // The points must differ for the direction to exist. The huge box only becomes useful once
  // intersected with a smaller one.
  return {[=](Vec2 p) { return -glm::dot(p - a, n); }, {-kFar, -kFar, kFar, kFar}};
}

Shape Union(const Shape& a, const Shape& b) {
  return {[a, b](Vec2 p) { return std::min(a.sdf(p), b.sdf(p)); }, Bounds::Union(a.bounds, b.bounds)};
}

Shape Union(const std::vector<Shape>& shapes) {
  auto parts = std::make_shared<const std::vector<Shape>>(shapes);
  Bounds b{kFar, kFar, -kFar, -kFar};
  for (const auto& s : shapes) b = Bounds::Union(b, s.bounds);
  return {[parts](Vec2 p) {
            float d = kFar;
            for (const auto& s : *parts) {
              // Shapes whose box is farther than the best distance cannot win.
              const Bounds& bb = s.bounds;
              const float dx = std::max({bb.x0 - p.x, 0.f, p.x - bb.x1});
              const float dy = std::max({bb.y0 - p.y, 0.f, p.y - bb.y1});
              const float box2 = dx * dx + dy * dy;
              // A point outside the box cannot improve a result that is already negative.
              // Otherwise squares are compared to save a root: with d = 3 and the box 4 away, 16 >
              // 9 skips the shape.
              if (box2 > 0 && (d < 0 || box2 > d * d)) continue;
              d = std::min(d, s.sdf(p));
            }
            return d;
          },
          b};
}

Shape Subtract(const Shape& a, const Shape& b) {
  return {[a, b](Vec2 p) { return std::max(a.sdf(p), -b.sdf(p)); }, a.bounds};
}

Shape Intersect(const Shape& a, const Shape& b) {
  return {[a, b](Vec2 p) { return std::max(a.sdf(p), b.sdf(p)); }, Bounds::Intersection(a.bounds, b.bounds)};
}

Shape Grow(const Shape& s, float distance) {
  // Shrinking keeps the old box, which is larger than needed but still encloses the result.
  return {[s, distance](Vec2 p) { return s.sdf(p) - distance; }, s.bounds.Expanded(std::max(distance, 0.f))};
}

Shape Stroke(const Shape& s, float width) {
  return {[s, width](Vec2 p) { return std::abs(s.sdf(p)) - width * 0.5f; }, s.bounds.Expanded(width * 0.5f)};
}

Shape Translate(const Shape& s, Vec2 offset) {
  const Bounds b = s.bounds;
  return {[s, offset](Vec2 p) { return s.sdf(p - offset); },
          {b.x0 + offset.x, b.y0 + offset.y, b.x1 + offset.x, b.y1 + offset.y}};
}

Shape Rotate(const Shape& s, Vec2 pivot, float degrees) {
  const float rad = degrees * kPi / 180.f;
  const Bounds b = s.bounds;
  std::vector<Vec2> corners;
  // All four corners are turned because the extremes may come from different ones; a 10 by 10 box
  // at 45 degrees needs about 14.1 each way.
  for (Vec2 c : {Vec2(b.x0, b.y0), Vec2(b.x1, b.y0), Vec2(b.x0, b.y1), Vec2(b.x1, b.y1)})
    corners.push_back(pivot + RotateVec(c - pivot, rad));
  return {[s, pivot, rad](Vec2 p) { return s.sdf(pivot + RotateVec(p - pivot, -rad)); }, BoundsOf(corners)};
}

Shape Scale(const Shape& s, Vec2 pivot, float factor) {
  const Bounds b = s.bounds;
  // The distance is measured at the original size, so it is multiplied back: 3 pixels there become
  // 6 at factor 2. The factor must be positive, or the division fails or the box turns inside out.
  return {[s, pivot, factor](Vec2 p) { return s.sdf(pivot + (p - pivot) / factor) * factor; },
          {pivot.x + (b.x0 - pivot.x) * factor, pivot.y + (b.y0 - pivot.y) * factor,
           pivot.x + (b.x1 - pivot.x) * factor, pivot.y + (b.y1 - pivot.y) * factor}};
}

Shape Skew(const Shape& s, float baseY, float amount) {
  const Bounds b = s.bounds;
  // Either edge may move further, depending on the sign of amount. With baseY 100, a box from y 60
  // to 110 and amount 0.2, the top moves 8 right and the bottom 2 left.
  const float shiftTop = (baseY - b.y0) * amount, shiftBottom = (baseY - b.y1) * amount;
  // Shearing stretches distances by up to sqrt(1 + amount^2); dividing keeps the edge one pixel soft.
  const float k = 1.f / std::sqrt(1.f + amount * amount);
  return {[s, baseY, amount, k](Vec2 p) {
            return s.sdf({p.x - (baseY - p.y) * amount, p.y}) * k;
          },
          {b.x0 + std::min(shiftTop, shiftBottom), b.y0, b.x1 + std::max(shiftTop, shiftBottom), b.y1}};
}

}  // namespace art
