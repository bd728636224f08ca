#include "engine/road/nearest_sample.h"

#include <algorithm>
#include <cmath>

namespace cr::road {

int NearestSample::CellOf(float v, float origin) const { return static_cast<int>(std::floor((v - origin) / cell_)); }

void NearestSample::Build(const std::vector<Vector3>& positions, float cellSize) {
  positions_ = positions;
  cell_ = cellSize;
  cellStart_.clear();
  indices_.clear();
  columns_ = rows_ = 0;
  if (positions_.empty()) return;
  float maxX = positions_[0].x, maxZ = positions_[0].z;
  minX_ = maxX, minZ_ = maxZ;
  for (const Vector3& p : positions_) {
    minX_ = std::min(minX_, p.x), maxX = std::max(maxX, p.x);
    minZ_ = std::min(minZ_, p.z), maxZ = std::max(maxZ, p.z);
  }
  columns_ = CellOf(maxX, minX_) + 1;
  rows_ = CellOf(maxZ, minZ_) + 1;
  std::vector<int> count(static_cast<size_t>(columns_ * rows_) + 1, 0);
  auto cellIndex = [&](const Vector3& p) { return CellOf(p.z, minZ_) * columns_ + CellOf(p.x, minX_); };
  for (const Vector3& p : positions_) ++count[static_cast<size_t>(cellIndex(p)) + 1];
  cellStart_.assign(count.size(), 0);
  for (size_t c = 1; c < count.size(); ++c) cellStart_[c] = cellStart_[c - 1] + count[c];
  indices_.resize(positions_.size());
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < positions_.size(); ++i)  // in index order, so each cell's list ascends
    indices_[static_cast<size_t>(fill[static_cast<size_t>(cellIndex(positions_[i]))]++)] = static_cast<int>(i);
}

int NearestSample::Find(const Vector3& point) const {
  if (positions_.empty()) return -1;
  const int cx = CellOf(point.x, minX_), cz = CellOf(point.z, minZ_);
  float best = INFINITY;
  int bestIndex = -1;
  auto visit = [&](int x, int z) {  // (x, z) on the grid
    const size_t c = static_cast<size_t>(z * columns_ + x);
    for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
      const int i = indices_[static_cast<size_t>(k)];
      const Vector3 d = positions_[static_cast<size_t>(i)] - point;
      const float dd = glm::dot(d, d);
      if (dd < best || (dd == best && i < bestIndex)) best = dd, bestIndex = i;
    }
  };
  // Rings of cells at Chebyshev distance r round the point's cell; every sample beyond ring r lies at least
  // r cells' width away in plan. The first ring needed is the first to reach the grid (a point far outside it
  // walks no empty rings), the last covers the whole grid, and each ring walks only its cells on the grid.
  const int firstRing = std::max({0, -cx, cx - (columns_ - 1), -cz, cz - (rows_ - 1)});
  const int lastRing = std::max({cx, cz, columns_ - 1 - cx, rows_ - 1 - cz, 0});
  for (int r = firstRing; r <= lastRing; ++r) {
    if (r == 0) {
      visit(cx, cz);
    } else {
      const int top = cz - r, bottom = cz + r, left = cx - r, right = cx + r;
      for (int x = std::max(left, 0); x <= std::min(right, columns_ - 1); ++x) {
        if (top >= 0) visit(x, top);
        if (bottom < rows_) visit(x, bottom);
      }
      for (int z = std::max(top + 1, 0); z <= std::min(bottom - 1, rows_ - 1); ++z) {
        if (left >= 0) visit(left, z);
        if (right < columns_) visit(right, z);
      }
    }
    // Strictly nearer than anything further out (with room for rounding): no tie can hide there either.
    const float reach = r * cell_ - 0.01f * cell_;
    if (bestIndex >= 0 && reach > 0 && best < reach * reach) break;
  }
  return bestIndex;
}

}  // namespace cr::road
