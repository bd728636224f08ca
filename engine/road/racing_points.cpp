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
  // Every circuit of a scene does this at load, 400 times over its points: the loop keeps to the few values it
  // needs and takes its neighbours without a division.
  std::vector<Vector3> p(m), right(m);
  for (size_t k = 0; k < m; ++k) p[k] = at[k].position, right[k] = at[k].right;
  for (int iteration = 0; iteration < 400; ++iteration) {
    for (size_t k = 0; k < m; ++k) {
      const Vector3 mid = (p[k == 0 ? m - 1 : k - 1] + p[k + 1 == m ? 0 : k + 1]) * 0.5f;
      const float move = glm::dot(mid - p[k], right[k]);
      across[k] = Mathf::Clamp(across[k] + move * 0.8f, -limit[k], limit[k]);
      p[k] = at[k].position + right[k] * across[k];
    }
  }
  std::vector<RacingPoint> out(m);
  for (size_t k = 0; k < m; ++k) out[k] = {p[k], at[k].distance, across[k]};
  return out;
}

}  // namespace cr::road
