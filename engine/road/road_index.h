#pragma once
// A plan-view grid over the centre line's sections, for "which part of the road is near this point" when
// laying the ground and scenery and checking the layout.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/road/centre_line.h"

namespace cr::road {

struct NearRoad {
  int sample = -1;     // -1: nothing within the radius
  float distance = 0;  // in plan, from the centre line
  float across = 0;    // signed, metres right of the centre
};

class RoadIndex {
 public:
  explicit RoadIndex(const CentreLine& line, float cell = 16);
  // The nearest section within `radius` of (x, z) in plan; `skip` leaves out sections for which it is true.
  template <class Skip>
  NearRoad Nearest(float x, float z, float radius, Skip skip) const;
  NearRoad Nearest(float x, float z, float radius) const {
    return Nearest(x, z, radius, [](int) { return false; });
  }

 private:
  long long Key(int ix, int iz) const { return (static_cast<long long>(ix) << 32) ^ static_cast<unsigned>(iz); }
  const CentreLine& line_;
  float cell_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

template <class Skip>
NearRoad RoadIndex::Nearest(float x, float z, float radius, Skip skip) const {
  NearRoad best;
  float bestD = radius;
  const int r = static_cast<int>(std::ceil(radius / cell_));
  const int cx = static_cast<int>(std::floor(x / cell_)), cz = static_cast<int>(std::floor(z / cell_));
  const float half = line_.step * 0.5f;
  for (int ix = cx - r; ix <= cx + r; ++ix)
    for (int iz = cz - r; iz <= cz + r; ++iz) {
      auto it = cells_.find(Key(ix, iz));
      if (it == cells_.end()) continue;
      for (int i : it->second) {
        if (skip(i)) continue;
        const RoadSample& s = line_.samples[static_cast<size_t>(i)];
        const float dx = x - s.position.x, dz = z - s.position.z;
        const Vector2 f = glm::normalize(Vector2(s.forward.x, s.forward.z));
        const float along = dx * f.x + dz * f.y;
        const float across = dx * f.y - dz * f.x;  // right of forward (x, z) is (f.z, -f.x)
        const float off = std::max(0.f, std::fabs(along) - half);
        const float d = std::sqrt(across * across + off * off);
        if (d < bestD) {
          bestD = d;
          best = {i, d, across};
        }
      }
    }
  return best;
}

}  // namespace cr::road
