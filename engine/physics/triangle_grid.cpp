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

int TriangleGrid::CellX(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cell_)), 0, nx_ - 1);
}

int TriangleGrid::CellZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - origin_.y) / cell_)), 0, nz_ - 1);
}

void TriangleGrid::Build(const std::vector<float>& positions, const std::vector<int>& indices, float cell) {
  cell_ = cell;
  triangles_.clear();
  auto vertex = [&](int i) { return Vector3(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]); };
  Vector2 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Triangle t{vertex(indices[i]), vertex(indices[i + 1]), vertex(indices[i + 2]), {}, 0};
    t.n = glm::cross(t.b - t.a, t.c - t.a);
    t.d = glm::dot(t.a, t.n);
    for (const Vector3& v : {t.a, t.b, t.c}) {
      lo = glm::min(lo, Vector2(v.x, v.z));
      hi = glm::max(hi, Vector2(v.x, v.z));
    }
    triangles_.push_back(t);
  }
  stamp_.assign(triangles_.size(), 0);
  ray_ = 0;
  if (triangles_.empty()) {
    nx_ = nz_ = 0;
    cellStart_.assign(1, 0);
    cellTriangles_.clear();
    return;
  }
  origin_ = lo;
  nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)) + 1);
  nz_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)) + 1);
  // Two passes: count each cell's triangles, then fill them in.
  std::vector<uint32_t> count(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) + 1, 0);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;  // cell, triangle
  pairs.reserve(triangles_.size() * 4);
  constexpr float kSlack = 0.01f;  // a triangle on a cell's edge belongs to both cells
  for (uint32_t t = 0; t < triangles_.size(); ++t) {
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

bool TriangleGrid::Answers(const Vector3& from, const Vector3& to) const {
  const float dx = std::fabs(to.x - from.x), dz = std::fabs(to.z - from.z);
  return (dx / cell_ + 2) * (dz / cell_ + 2) <= static_cast<float>(kMaxCells);
}

bool TriangleGrid::Raycast(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const {
  if (triangles_.empty()) return false;
  const Vector2 lo(std::min(from.x, to.x), std::min(from.z, to.z)), hi(std::max(from.x, to.x), std::max(from.z, to.z));
  if (hi.x < origin_.x || hi.y < origin_.y || lo.x > origin_.x + static_cast<float>(nx_) * cell_ ||
      lo.y > origin_.y + static_cast<float>(nz_) * cell_)
    return false;
  if (++ray_ == 0) {  // the stamps wrapped: start them again
    std::fill(stamp_.begin(), stamp_.end(), 0);
    ray_ = 1;
  }
  bool hit = false;
  for (int iz = CellZ(lo.y); iz <= CellZ(hi.y); ++iz)
    for (int ix = CellX(lo.x); ix <= CellX(hi.x); ++ix) {
      const size_t c = static_cast<size_t>(iz * nx_ + ix);
      for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const uint32_t t = cellTriangles_[k];
        if (stamp_[t] == ray_) continue;
        stamp_[t] = ray_;
        // Bullet's triangle ray test, so a ray finds what the mesh's own tree would have found.
        const Triangle& tri = triangles_[t];
        const Vector3& n = tri.n;
        const float da = glm::dot(n, from) - tri.d, db = glm::dot(n, to) - tri.d;
        if (da * db >= 0) continue;
        const float at = da / (da - db);
        if (at >= fraction) continue;
        const float tolerance = glm::dot(n, n) * -0.0001f;
        const Vector3 p = from + (to - from) * at;
        const Vector3 ap = tri.a - p, bp = tri.b - p, cp = tri.c - p;
        if (glm::dot(glm::cross(ap, bp), n) < tolerance || glm::dot(glm::cross(bp, cp), n) < tolerance ||
            glm::dot(glm::cross(cp, ap), n) < tolerance)
          continue;
        fraction = at;
        normal = glm::normalize(da > 0 ? n : -n);
        hit = true;
      }
    }
  return hit;
}

}  // namespace cr
