#pragma once
// Which centre-line sample lies nearest a point, without looking at every sample: the samples sorted into
// square cells in plan, searched ring by ring outwards until no further ring can hold a nearer one. The answer
// is exactly the whole scan's (the first of equally near samples), so races that ask it stay the same.
#include <vector>

#include "engine/core/math.h"

namespace cr::road {

class NearestSample {
 public:
  // `positions[i]` is sample i, in the space the queries use.
  void Build(const std::vector<Vector3>& positions, float cellSize = 16.f);
  // Index of the nearest sample (by straight-line distance); -1 when there are none.
  int Find(const Vector3& point) const;

 private:
  int CellOf(float v, float origin) const;
  std::vector<Vector3> positions_;
  std::vector<int> cellStart_;  // cell c holds indices_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<int> indices_;    // ascending within each cell
  float cell_ = 16, minX_ = 0, minZ_ = 0;
  int columns_ = 0, rows_ = 0;
};

}  // namespace cr::road
