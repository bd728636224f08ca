#pragma once
// Inside the physics: a plan-view grid over a static mesh's triangles, for the short rays a race casts every
// step (wheels, hover pads, the chase camera). A circuit's road triangles span the whole road across but only
// a couple of metres along it, so in a bend a point lies inside the bounding boxes of a dozen of them and a
// ray down the mesh's own tree tests them all; each cell here lists only the triangles that really overlap
// it. Rays whose plan extent covers too many cells are left to Bullet.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cr {

class TriangleGrid {
 public:
  // `positions`: x, y, z per vertex; `indices`: three per triangle; both in the mesh's own frame. `order`, when
  // given: per triangle, its place in the order the visits below follow (Bullet's tree's, so that between two
  // triangles hit at the very same distance the same one wins); else the mesh's order.
  void Build(const std::vector<float>& positions, const std::vector<int>& indices,
             const std::vector<uint32_t>* order = nullptr, float cell = 4);

  // Whether a segment (mesh frame) is short enough in plan for the grid to answer it.
  bool Answers(const Vector3& from, const Vector3& to) const;
  // Calls f(index, a, b, c) once for each triangle (its index in the mesh) the segment may cross: those
  // listed in the cells under it whose box, a little larger, the segment's box meets, and which the segment
  // does not pass wholly outside of in plan, in `order`. The caller tests them (with Bullet's own triangle ray
  // test; the slacks hold its tolerance at the edges and its rounding).
  template <class F>
  void ForEachAlong(const Vector3& from, const Vector3& to, F&& f) const;

 private:
  struct Triangle {
    Vector3 a, b, c;
    Vector3 lo, hi;  // its box with the slack
    // In plan, relative to a: edge k's barycentric coordinate is ex*x + ez*z + e0, and a point is outside for
    // sure below -margin. `sieved` false: too steep or too thin to tell in plan, every segment passes.
    float ex[3], ez[3], e0[3], margin[3];
    bool sieved;
  };
  static bool Meets(const Triangle& t, const Vector3& lo, const Vector3& hi) {
    return lo.x <= t.hi.x && hi.x >= t.lo.x && lo.y <= t.hi.y && hi.y >= t.lo.y && lo.z <= t.hi.z && hi.z >= t.lo.z;
  }
  // Whether both ends of the segment lie well outside one of the triangle's edges in plan: then so does every
  // point between, and Bullet's test, which takes a point up to a ten-thousandth outside, finds no hit.
  static bool Outside(const Triangle& t, const Vector3& from, const Vector3& to) {
    if (!t.sieved) return false;
    const float fx = from.x - t.a.x, fz = from.z - t.a.z, tx = to.x - t.a.x, tz = to.z - t.a.z;
    for (int k = 0; k < 3; ++k)
      if (t.ex[k] * fx + t.ez[k] * fz + t.e0[k] < -t.margin[k] && t.ex[k] * tx + t.ez[k] * tz + t.e0[k] < -t.margin[k])
        return true;
    return false;
  }
  static void Sieve(Triangle& t);
  // Clamped first, so truncation is the floor (and a ray's far end cannot overflow the cast). Inline: every
  // ray asks them four times a mesh.
  int CellX(float x) const {
    return static_cast<int>(std::clamp((x - origin_.x) / cell_, 0.f, static_cast<float>(nx_ - 1)));
  }
  int CellZ(float z) const {
    return static_cast<int>(std::clamp((z - origin_.y) / cell_, 0.f, static_cast<float>(nz_ - 1)));
  }
  uint32_t NextStamp() const;

  std::vector<Triangle> triangles_;
  std::vector<uint32_t> order_;  // per triangle, its place in the visiting order
  Vector3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
  float cell_ = 4;
  Vector2 origin_{0, 0};
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> cellStart_;  // per cell, where its triangles begin in cellTriangles_ (one more at the end)
  std::vector<uint32_t> cellTriangles_;
  // Per triangle, the last ray that tested it, so a ray over several cells tests each triangle once.
  mutable std::vector<uint32_t> stamp_;
  mutable uint32_t ray_ = 0;
  mutable std::vector<uint32_t> scratch_;  // a segment's triangles over several cells, to be put in order
};

template <class F>
void TriangleGrid::ForEachAlong(const Vector3& from, const Vector3& to, F&& f) const {
  const Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
  if (triangles_.empty() || hi.x < boundsMin_.x || hi.z < boundsMin_.z || lo.x > boundsMax_.x || lo.z > boundsMax_.z)
    return;
  const int x0 = CellX(lo.x), x1 = CellX(hi.x), z0 = CellZ(lo.z), z1 = CellZ(hi.z);
  if (x0 == x1 && z0 == z1) {  // one cell, its list already in order
    const size_t c = static_cast<size_t>(z0 * nx_ + x0);
    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
      const uint32_t t = cellTriangles_[k];
      if (Meets(triangles_[t], lo, hi) && !Outside(triangles_[t], from, to))
        f(static_cast<int>(t), triangles_[t].a, triangles_[t].b, triangles_[t].c);
    }
    return;
  }
  const uint32_t stamp = NextStamp();
  scratch_.clear();
  for (int iz = z0; iz <= z1; ++iz)
    for (int ix = x0; ix <= x1; ++ix) {
      const size_t c = static_cast<size_t>(iz * nx_ + ix);
      for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const uint32_t t = cellTriangles_[k];
        if (stamp_[t] == stamp) continue;
        stamp_[t] = stamp;
        if (Meets(triangles_[t], lo, hi) && !Outside(triangles_[t], from, to)) scratch_.push_back(t);
      }
    }
  std::sort(scratch_.begin(), scratch_.end(), [this](uint32_t a, uint32_t b) { return order_[a] < order_[b]; });
  for (uint32_t t : scratch_) f(static_cast<int>(t), triangles_[t].a, triangles_[t].b, triangles_[t].c);
}

}  // namespace cr
