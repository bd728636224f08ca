/*
 * Builds solids as faces handed to a MeshBuilder, each with a rough outward direction; only its
 * sign against the face's normal counts, so it need be neither exact nor unit length. Box, Block,
 * Wedge and Sphere get it from a point inside the solid through ConvexFace, while Cylinder, Tube,
 * BevelPrism and Lathe derive it from the segment or profile edge. Beam is a Block laid along a
 * line, and BevelBox a BevelPrism with an eight-point profile.
 */
#include "engine/render/procedural/primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/render/procedural/mesh_builder.h"

namespace cr::procedural {

namespace {

Vector3 Centroid(const std::vector<Vector3>& points) {
  Vector3 c(0);
  for (const auto& p : points) c += p;
  return c / float(points.size());
}

// A convex solid's face looks away from the solid's centre.
void ConvexFace(MeshBuilder& b, const Vector3& solidCentre, const std::vector<Vector3>& face, const Color& color,
                const std::vector<Vector2>& uvs = {}) {
  // Holds only while solidCentre lies inside a convex solid: then the face's middle minus that
  // point has a positive part along the outward normal, whichever way the corners run.
  b.Face(face, uvs, color, Centroid(face) - solidCentre);
}

}  // namespace

Mesh Box(const Vector3& size, const Color& color) {
  const Vector3 h = size * 0.5f;
  MeshBuilder b("box");
  const std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  ConvexFace(b, Vec3::zero, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}}, color, uv);
  ConvexFace(b, Vec3::zero, {{h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}}, color, uv);
  ConvexFace(b, Vec3::zero, {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}}, color, uv);
  ConvexFace(b, Vec3::zero, {{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, color, uv);
  ConvexFace(b, Vec3::zero, {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, color, uv);
  ConvexFace(b, Vec3::zero, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}}, color, uv);
  return b.Take();
}

Mesh Block(const std::array<Vector3, 8>& v, const Color& color) {
  MeshBuilder b("block");
  const Vector3 c = Centroid({v.begin(), v.end()});
  ConvexFace(b, c, {v[0], v[1], v[2], v[3]}, color);
  ConvexFace(b, c, {v[4], v[5], v[6], v[7]}, color);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    ConvexFace(b, c, {v[i], v[j], v[j + 4], v[i + 4]}, color);
  }
  return b.Take();
}

Mesh Beam(const Vector3& a, const Vector3& b, float thickness, const Color& color) {
  const Vector3 axis = b - a;
  const float length = glm::length(axis);
  if (length <= 0) return Mesh{};
  const Vector3 dir = axis / length;
  // Any side vector not along the beam.
  const Vector3 helper = std::abs(dir.y) < 0.9f ? Vec3::up : Vec3::right;
  // A helper parallel to dir would make this cross product zero, with nothing to normalise; a
  // vertical beam therefore uses right instead of up.
  const Vector3 s = glm::normalize(glm::cross(helper, dir)) * (thickness * 0.5f);
  const Vector3 t = glm::normalize(glm::cross(dir, s)) * (thickness * 0.5f);
  Mesh m = Block({a - s - t, a + s - t, a + s + t, a - s + t, b - s - t, b + s - t, b + s + t, b - s + t}, color);
  m.name = "beam";
  return m;
}

Mesh Cylinder(const Vector3& size, int segments, const Color& side, const Color& cap, const Color& capAlt,
              float topScale) {
  segments = std::max(3, segments);
  MeshBuilder b("cylinder");
  const float hy = size.y * 0.5f;
  auto ring = [&](int i, float y, float scale) {
    const float a = 2.f * Mathf::PI * float(i) / float(segments);
    return Vector3(std::cos(a) * size.x * 0.5f * scale, y, std::sin(a) * size.z * 0.5f * scale);
  };
  const Vector3 top(0, hy, 0), bottom(0, -hy, 0);
  for (int i = 0; i < segments; ++i) {
    const Vector3 b0 = ring(i, -hy, 1), b1 = ring(i + 1, -hy, 1);
    const Vector3 t0 = ring(i, hy, topScale), t1 = ring(i + 1, hy, topScale);
    // With an odd count the seam joins two slices of one colour: at 5 segments, slices 4 and 0
    // both take cap.
    const Color& capColor = i % 2 == 0 ? cap : capAlt;
    const Vector3 mid = (b0 + b1 + t0 + t1) * 0.25f;
    const Vector3 out(mid.x, 0, mid.z);
    if (topScale > 0) {
      // A top smaller than the base tips the wall upward, a larger one downward: topScale 0.5 adds
      // 0.25 to y and 1.5 takes 0.25 away.
      b.Face({b0, b1, t1, t0}, side, out + Vector3(0, (1 - topScale) * 0.5f, 0));
      b.Triangle(top, t0, t1, capColor, Vec3::up);
    } else {
      b.Triangle(b0, b1, top, side, out + Vector3(0, 0.5f, 0));
    }
    b.Triangle(bottom, b1, b0, capColor, Vec3::down);
  }
  return b.Take();
}

Mesh Wedge(const Vector3& size, const Color& color) {
  const Vector3 h = size * 0.5f;
  MeshBuilder b("wedge");
  // The centroid of the triangular section: y is (-1 - 1 + 1) / 3 of h.y. The origin would not do,
  // because it is the middle of the slope, whose outward direction would come out zero.
  const Vector3 c(0, -h.y / 3.f, h.z / 3.f);                                    // inside the prism
  const Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z);                      // back bottom edge
  const Vector3 fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);                        // front bottom edge
  const Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);                          // front top edge
  ConvexFace(b, c, {bl, br, fr, fl}, color);                                    // bottom
  ConvexFace(b, c, {fl, fr, tr, tl}, color);                                    // front
  ConvexFace(b, c, {bl, br, tr, tl}, color, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // slope
  ConvexFace(b, c, {bl, fl, tl}, color);                                        // left side
  ConvexFace(b, c, {br, fr, tr}, color);                                        // right side
  return b.Take();
}

Mesh Sphere(const Vector3& size, int segments, const Color& color) {
  segments = std::max(3, segments);
  // Two rings are the least that give a top and a bottom cap; 8 segments make 4.
  const int rings = std::max(2, segments / 2);
  MeshBuilder b("sphere");
  auto at = [&](int ring, int seg) {
    const float theta = Mathf::PI * float(ring) / float(rings);  // 0 at the top
    const float phi = 2.f * Mathf::PI * float(seg) / float(segments);
    return Vector3(std::sin(theta) * std::cos(phi) * size.x * 0.5f, std::cos(theta) * size.y * 0.5f,
                   std::sin(theta) * std::sin(phi) * size.z * 0.5f);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // On the first ring a and bb are both the top pole, and on the last c and d are both the
      // bottom pole, so these rings emit triangles with the repeated corner left out.
      const Vector3 a = at(r, s), bb = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      if (r == 0)
        ConvexFace(b, Vec3::zero, {a, c, d}, color);
      else if (r == rings - 1)
        ConvexFace(b, Vec3::zero, {a, bb, d}, color);
      else
        ConvexFace(b, Vec3::zero, {a, bb, c, d}, color);
    }
  return b.Take();
}

Mesh Tube(const Vector3& size, float wall, int segments, const Color& ca, const Color& cb) {
  segments = std::max(3, segments);
  MeshBuilder b("tube");
  const float hz = size.z * 0.5f;
  // Ratio of inner to outer radius, set by the narrower diameter: size 2 by 2 with wall 0.25 gives
  // 1 - 0.5 / 2 = 0.75. On an ellipse the wider axis gets a proportionally thicker wall. The clamp
  // keeps the bore open when the wall is too thick.
  const float inner = std::clamp(1.f - 2.f * wall / std::min(size.x, size.y), 0.05f, 0.98f);
  auto at = [&](int i, float scale, float z) {
    const float a = 2.f * Mathf::PI * float(i) / float(segments);
    return Vector3(std::cos(a) * size.x * 0.5f * scale, std::sin(a) * size.y * 0.5f * scale, z);
  };
  for (int i = 0; i < segments; ++i) {
    const Color& color = i % 2 == 0 ? ca : cb;
    const Vector3 o0 = at(i, 1, -hz), o1 = at(i + 1, 1, -hz), O0 = at(i, 1, hz), O1 = at(i + 1, 1, hz);
    const Vector3 i0 = at(i, inner, -hz), i1 = at(i + 1, inner, -hz), I0 = at(i, inner, hz), I1 = at(i + 1, inner, hz);
    const Vector3 radial = (o0 + o1) * 0.5f;
    const Vector3 out(radial.x, radial.y, 0);
    b.Face({o0, o1, O1, O0}, color, out);         // outer wall
    b.Face({i0, i1, I1, I0}, color, -out);        // inner wall faces the axis
    b.Face({o0, o1, i1, i0}, color, Vec3::back);  // back rim
    b.Face({O0, O1, I1, I0}, color, Vec3::forward);
  }
  return b.Take();
}

Mesh BevelPrism(const std::vector<Vector2>& profileIn, float halfWidth, float bevel, const Color& color,
                const Color& cap, const std::vector<Color>& edges, float topInset) {
  MeshBuilder b("prism");
  const size_t n = profileIn.size();
  if (n < 3) return b.Take();
  // Counter-clockwise in (z, y): the inside lies left of each edge.
  std::vector<Vector2> p = profileIn;
  std::vector<Color> edgeColors(n, color);
  for (size_t i = 0; i < n && i < edges.size(); ++i) edgeColors[i] = edges[i];
  float area = 0;
  for (size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  if (area < 0) {
    std::reverse(p.begin(), p.end());
    // Edge i ran from point i to i + 1; reversed, it runs from n - 2 - i to n - 1 - i.
    std::vector<Color> reordered(n);
    // With n = 4, the colours of edges 0, 1, 2 and 3 go to 2, 1, 0 and 3: the closing edge keeps
    // its place.
    for (size_t i = 0; i < n; ++i) reordered[(2 * n - 2 - i) % n] = edgeColors[i];
    edgeColors = reordered;
  }
  float yMin = p[0].y, yMax = p[0].y;
  for (const Vector2& q : p) yMin = std::min(yMin, q.y), yMax = std::max(yMax, q.y);
  // Linear in y, which keeps each side face in one plane: halfWidth 1 with topInset 0.2 gives 0.9
  // at mid height.
  auto halfAt = [&](float y) { return halfWidth - (yMax > yMin ? topInset * (y - yMin) / (yMax - yMin) : 0.f); };
  auto inward = [&](size_t i) {
    // Neighbouring points must differ, as a zero-length edge cannot be normalised.
    const Vector2 e = glm::normalize(p[(i + 1) % n] - p[i]);
    return Vector2(-e.y, e.x);
  };
  // A sharp corner moves its inset corner far along its edges: the chamfer shrinks until no inset edge is
  // eaten by more than 45% from either end, so the side faces never turn inside out.
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = inward((i + n - 1) % n), c = inward(i);
    const float along = std::abs(glm::dot(a, glm::normalize(p[(i + 1) % n] - p[i])));
    const float shortest = std::min(glm::distance(p[i], p[(i + n - 1) % n]), glm::distance(p[i], p[(i + 1) % n]));
    const float denominator = std::max(1.f + glm::dot(a, c), 0.2f);
    // One bevel serves the whole solid, so the tightest corner decides and this loop must finish
    // before inset is computed. A right angle whose shorter edge is 1 allows 0.45. Nearly straight
    // corners barely slide and are skipped, avoiding a division by almost zero.
    if (along > 1e-4f) bevel = std::min(bevel, 0.45f * shortest * denominator / along);
  }
  std::vector<Vector2> inset(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = inward((i + n - 1) % n), c = inward(i);
    // Dividing by 1 + dot(a, c) puts the new corner bevel away from both edges: a square corner
    // with bevel 0.1 moves 0.1 along each axis. The 0.2 floor must match the shrinking loop's, or
    // its limit would not hold.
    inset[i] = p[i] + (a + c) * (bevel / std::max(1.f + glm::dot(a, c), 0.2f));
  }
  // outer keeps the full profile but stops bevel short of the side; capped reaches the full width
  // on the inset profile. The chamfers span the gap between the two.
  auto outer = [&](size_t i, float side) { return Vector3(side * (halfAt(p[i].y) - bevel), p[i].y, p[i].x); };
  auto capped = [&](size_t i, float side) { return Vector3(side * halfAt(inset[i].y), inset[i].y, inset[i].x); };
  for (float side : {-1.f, 1.f}) {
    std::vector<Vector3> face;
    for (size_t i = 0; i < n; ++i) face.push_back(capped(i, side));
    b.Face(face, cap, {side, 0, 0});
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Vector2 in = inward(i);
    const Vector3 out(0, -in.y, -in.x);
    b.Face({outer(i, -1), outer(j, -1), outer(j, 1), outer(i, 1)}, edgeColors[i], out);
    for (float side : {-1.f, 1.f})
      b.Face({outer(i, side), outer(j, side), capped(j, side), capped(i, side)}, color, out + Vector3(side, 0, 0));
  }
  return b.Take();
}

Mesh BevelBox(const Vector3& size, float bevel, const Color& color) {
  const Vector3 h = size * 0.5f;
  // Each cut stops at 0.9 of the half extent so a flat strip remains: height 1 with bevel 0.6
  // gives c = 0.45 and an edge 0.1 tall.
  const float c = std::min({bevel, h.y * 0.9f, h.z * 0.9f});
  Mesh m = BevelPrism({{-h.z, -h.y + c}, {-h.z + c, -h.y}, {h.z - c, -h.y}, {h.z, -h.y + c}, {h.z, h.y - c},
                       {h.z - c, h.y}, {-h.z + c, h.y}, {-h.z, h.y - c}},
                      h.x, std::min(bevel, h.x * 0.9f), color, color);
  m.name = "bevel_box";
  return m;
}

Mesh Lathe(const std::vector<Vector2>& profile, int segments, const std::vector<Color>& colors,
           const std::vector<Color>& alt) {
  segments = std::max(3, segments);
  MeshBuilder b("lathe");
  auto pick = [](const std::vector<Color>& list, size_t i, const Color& fallback) {
    return list.empty() ? fallback : list[std::min(i, list.size() - 1)];
  };
  auto at = [&](const Vector2& q, int seg) {
    const float a = 2.f * Mathf::PI * float(seg) / float(segments);
    return Vector3(std::cos(a) * q.x, q.y, std::sin(a) * q.x);
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vector2 p0 = profile[k], p1 = profile[k + 1];
    const Vector2 d = p1 - p0;
    // Repeated points make no band, yet k still counts them, so later colours keep their index.
    if (glm::length(d) <= 0) continue;
    const Color even = pick(colors, k, Color{}), odd = pick(alt, k, even);
    for (int s = 0; s < segments; ++s) {
      const float mid = 2.f * Mathf::PI * (float(s) + 0.5f) / float(segments);
      // Outward: right of the profile's direction, turned to this segment.
      const Vector2 normal(d.y, -d.x);
      // A profile going straight up, d = (0, 1), gives normal (1, 0), away from the axis.
      const Vector3 out(std::cos(mid) * normal.x, normal.y, std::sin(mid) * normal.x);
      const Color& c = s % 2 == 0 ? even : odd;
      // A ring on the axis is a single point: a and bb coincide when p0 is there, cc and dd when
      // p1 is, so one triangle replaces the quad.
      const Vector3 a = at(p0, s), bb = at(p0, s + 1), cc = at(p1, s + 1), dd = at(p1, s);
      if (p0.x <= 1e-5f)
        b.Triangle(a, cc, dd, c, out);
      else if (p1.x <= 1e-5f)
        b.Triangle(a, bb, dd, c, out);
      else
        b.Face({a, bb, cc, dd}, c, out);
    }
  }
  return b.Take();
}

}  // namespace cr::procedural
