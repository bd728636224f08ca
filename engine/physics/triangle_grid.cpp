#include "engine/physics/triangle_grid.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

constexpr int kMaxCells = 64;  // a ray over more cells than this goes to Bullet's tree

// Whether a triangle's plan view overlaps the square [x0, x1] x [z0, z1]: separating axes of the square and
// of the triangle's edges. A wall's triangle is a segment in plan; the test holds for it too.
bool OverlapsSquare(const Vector2 p[3], float x0, float z0, float x1, float z1) {
  const Vector2 centre((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
  const float half = (x1 - x0) * 0.5f;
  for (int i = 0; i < 3; ++i) {
    const Vector2 e = p[(i + 1) % 3] - p[i];
    const Vector2 n(-e.y, e.x);
    float lo = glm::dot(n, p[0]), hi = lo;
    for (int k = 1; k < 3; ++k) {
      const float d = glm::dot(n, p[k]);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    const float c = glm::dot(n, centre), r = half * (std::fabs(n.x) + std::fabs(n.y));
    if (hi < c - r || lo > c + r) return false;
  }
  return true;
}

}  // namespace

// Bullet's triangle test decides in 3D with floats; the plan view stands in for it only where its answer cannot
// be near the edge of Bullet's: not for a wall (nearly vertical) or a sliver (whose rounding in Bullet grows
// with its length squared over its area). The margin is two thousandths of the triangle's height over the
// edge plus a centimetre, far past Bullet's tolerance and both sides' rounding.
void TriangleGrid::Sieve(Triangle& t) {
  t.sieved = false;
  const glm::dvec3 a(t.a), b(t.b), c(t.c);
  const glm::dvec3 normal = glm::cross(b - a, c - a);
  const double area2 = glm::length(normal);  // twice the area
  const double longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
  if (!(area2 > 0) || longest * longest / area2 > 500 || std::fabs(normal.y) < 0.1 * area2) return;
  const glm::dvec2 v[3] = {{0, 0}, {b.x - a.x, b.z - a.z}, {c.x - a.x, c.z - a.z}};
  auto cross = [](const glm::dvec2& p, const glm::dvec2& q) { return p.x * q.y - p.y * q.x; };
  const double den = cross(v[1] - v[0], v[2] - v[0]);  // twice the signed area in plan
  for (int k = 0; k < 3; ++k) {
    // Edge k runs from vertex k+1 to vertex k+2; its coordinate is 1 at vertex k and 0 on the edge.
    // cross(e, x - p) / den, written out as ex * x + ez * z + e0.
    const glm::dvec2 p = v[(k + 1) % 3], e = v[(k + 2) % 3] - p;
    t.ex[k] = static_cast<float>(-e.y / den);
    t.ez[k] = static_cast<float>(e.x / den);
    t.e0[k] = static_cast<float>(-cross(e, p) / den);
    t.margin[k] = static_cast<float>(2e-3 + 0.01 * glm::length(e) / std::fabs(den));  // 1 / height = |e| / |den|
  }
  t.sieved = true;
}

void TriangleGrid::Build(const std::vector<float>& positions, const std::vector<int>& indices,
                         const std::vector<uint32_t>* order, float cell) {
  cell_ = cell;
  triangles_.clear();
  auto vertex = [&](int i) { return Vector3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]); };
  Vector3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Triangle t{vertex(indices[i]), vertex(indices[i + 1]), vertex(indices[i + 2]), {}, {}, {}, {}, {}, {}, false};
    const Vector3 tlo = glm::min(t.a, glm::min(t.b, t.c)), thi = glm::max(t.a, glm::max(t.b, t.c));
    lo = glm::min(lo, tlo);
    hi = glm::max(hi, thi);
    // Bullet takes a hit up to a ten-thousandth of the triangle's height past an edge; and rounding.
    const Vector3 extent = thi - tlo;
    const float slack = 0.01f + 1e-3f * std::max(extent.x, std::max(extent.y, extent.z));
    t.lo = tlo - Vector3(slack);
    t.hi = thi + Vector3(slack);
    Sieve(t);
    triangles_.push_back(t);
  }
  if (order && order->size() == triangles_.size()) {
    order_ = *order;
  } else {
    order_.resize(triangles_.size());
    for (uint32_t t = 0; t < order_.size(); ++t) order_[t] = t;
  }
  stamp_.assign(triangles_.size(), 0);
  ray_ = 0;
  if (triangles_.empty()) {
    boundsMin_ = boundsMax_ = Vector3(0);
    nx_ = nz_ = 0;
    cellStart_.assign(1, 0);
    cellTriangles_.clear();
    return;
  }
  // The bounds a ray is first tested against hold the triangles' slack too: Bullet hits a triangle a hair
  // past the mesh's outer edge.
  boundsMin_ = lo;
  boundsMax_ = hi;
  for (const Triangle& t : triangles_) boundsMin_ = glm::min(boundsMin_, t.lo), boundsMax_ = glm::max(boundsMax_, t.hi);
  origin_ = Vector2(lo.x, lo.z);
  nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)) + 1);
  nz_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)) + 1);
  // Two passes: count each cell's triangles, then fill them in.
  std::vector<uint32_t> count(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) + 1, 0);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;  // cell, triangle
  pairs.reserve(triangles_.size() * 4);
  constexpr float kSlack = 0.01f;  // a triangle on a cell's edge belongs to both cells
  // Triangles visited in `order`, so each cell's list fills in that order as it is made.
  std::vector<uint32_t> sequence(triangles_.size());
  for (uint32_t t = 0; t < sequence.size(); ++t) sequence[t] = t;
  std::sort(sequence.begin(), sequence.end(), [this](uint32_t a, uint32_t b) { return order_[a] < order_[b]; });
  for (const uint32_t t : sequence) {
    const Triangle& tri = triangles_[t];
    const Vector2 p[3] = {{tri.a.x, tri.a.z}, {tri.b.x, tri.b.z}, {tri.c.x, tri.c.z}};
    const Vector2 tlo = glm::min(p[0], glm::min(p[1], p[2])), thi = glm::max(p[0], glm::max(p[1], p[2]));
    for (int iz = CellZ(tlo.y - kSlack); iz <= CellZ(thi.y + kSlack); ++iz)
      for (int ix = CellX(tlo.x - kSlack); ix <= CellX(thi.x + kSlack); ++ix) {
        const float x0 = origin_.x + static_cast<float>(ix) * cell_, z0 = origin_.y + static_cast<float>(iz) * cell_;
        if (!OverlapsSquare(p, x0 - kSlack, z0 - kSlack, x0 + cell_ + kSlack, z0 + cell_ + kSlack)) continue;
        const uint32_t c = static_cast<uint32_t>(iz * nx_ + ix);
        pairs.push_back({c, t});
        ++count[c];
      }
  }
  cellStart_.assign(count.size(), 0);
  for (size_t c = 1; c < count.size(); ++c) cellStart_[c] = cellStart_[c - 1] + count[c - 1];
  cellTriangles_.assign(pairs.size(), 0);
  std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  for (const auto& [c, t] : pairs) cellTriangles_[next[c]++] = t;
}

uint32_t TriangleGrid::NextStamp() const {
  if (++ray_ == 0) {  // the stamps wrapped: start them again
    std::fill(stamp_.begin(), stamp_.end(), 0);
    ray_ = 1;
  }
  return ray_;
}

bool TriangleGrid::Answers(const Vector3& from, const Vector3& to) const {
  const float dx = std::fabs(to.x - from.x), dz = std::fabs(to.z - from.z);
  return (dx / cell_ + 2) * (dz / cell_ + 2) <= static_cast<float>(kMaxCells);
}

}  // namespace cr
