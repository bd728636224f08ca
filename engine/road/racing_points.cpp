#include "engine/road/racing_points.h"

#include <algorithm>
#include <cmath>

namespace cr::road {

std::vector<RacingPoint> RacingPoints(const CentreLine& line, float spacing, float margin) {
  const size_t m = std::max<size_t>(8, static_cast<size_t>(std::lround(line.lap / spacing)));
  const float step = line.lap / static_cast<float>(m);
  std::vector<RoadSample> at(m);
  std::vector<float> limit(m), across(m, 0.f);
  for (size_t k = 0; k < m; ++k) {
    at[k] = line.At(step * static_cast<float>(k));
    limit[k] = std::max(0.f, at[k].width * 0.5f - margin);
  }
  // Relax each point toward the middle of its neighbours, sliding only across the road: the band shortens and
  // straightens until the road's edges hold it, which is where a driver would clip the apex.
  std::vector<Vector3> p(m);
  for (size_t k = 0; k < m; ++k) p[k] = at[k].position;
  for (int iteration = 0; iteration < 400; ++iteration) {
    for (size_t k = 0; k < m; ++k) {
      const Vector3 mid = (p[(k + m - 1) % m] + p[(k + 1) % m]) * 0.5f;
      const float move = glm::dot(mid - p[k], at[k].right);
      across[k] = Mathf::Clamp(across[k] + move * 0.8f, -limit[k], limit[k]);
      p[k] = at[k].Across(across[k]);
    }
  }
  std::vector<RacingPoint> out(m);
  for (size_t k = 0; k < m; ++k) out[k] = {p[k], at[k].distance, across[k]};
  return out;
}

}  // namespace cr::road
