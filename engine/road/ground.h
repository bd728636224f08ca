#pragma once
// The land around a circuit: a height grid that meets the road's edges, rises into hills away from it and
// falls with the given tilt (into the sea, where there is water). Built by stamping each road section onto
// the grid cells near it, so the cost grows with the road's length, not with the land's area.
#include <vector>

#include "engine/core/mesh.h"
#include "engine/road/centre_line.h"

namespace cr::road {

class Ground {
 public:
  Ground(const CircuitData& data, const CentreLine& line);

  // The land's height at (x, z), between grid points as the drawn mesh has it.
  float HeightAt(float x, float z) const;
  // Metres from (x, z) to the nearest road section's centre in plan (large when far from every section).
  float RoadDistance(float x, float z) const;

  Mesh Drawn() const;
  // The drawn land within `reach` metres of the road's centre, for the physics: where a car that jumps a wall
  // comes down. It reaches under the walls to where the road's own collider ends and stops there, so it has
  // no hole beside a wall and never stands in the way of a ray to the road.
  Mesh Collider(float reach) const;
  // A flat sea over the whole grid, when the data has water.
  Mesh Water() const;

  Vector2 min() const { return min_; }
  Vector2 max() const {
    return min_ + Vector2(cell_ * static_cast<float>(nx_ - 1), cell_ * static_cast<float>(nz_ - 1));
  }

 private:
  size_t At(int ix, int iz) const {
    return static_cast<size_t>(iz) * static_cast<size_t>(nx_) + static_cast<size_t>(ix);
  }
  Vector3 Point(int ix, int iz) const;
  static constexpr float kCutCell = 4;    // metres: the finer grid where the land is cut along the road
  static constexpr float kCutMargin = 1;  // metres clear of the cut for a whole cell to stay as it is

  const CircuitData& data_;
  const CentreLine& line_;
  Vector2 min_{0};
  float cell_ = 6;
  int nx_ = 0, nz_ = 0;
  std::vector<float> height_, roadDistance_;
  std::vector<float> edgeDistance_;  // metres past the outer face of the nearest wall (negative under the road)
};

}  // namespace cr::road
