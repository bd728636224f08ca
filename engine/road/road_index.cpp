/*
 * Files each sample under the square cell its plan position floors to; the line is held by
 * reference and must outlive it.
 */
#include "engine/road/road_index.h"

namespace cr::road {

RoadIndex::RoadIndex(const CentreLine& line, float cell) : line_(line), cell_(cell) {
  for (size_t i = 0; i < line.samples.size(); ++i) {
    const Vector3& p = line.samples[i].position;
    cells_[Key(static_cast<int>(std::floor(p.x / cell_)), static_cast<int>(std::floor(p.z / cell_)))].push_back(
        static_cast<int>(i));
  }
}

}  // namespace cr::road
