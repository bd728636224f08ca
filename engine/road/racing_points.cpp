#include "engine/road/racing_points.h"

#include <algorithm>
#include <cmath>

namespace cr::road {

namespace {

// Four floats the compiler keeps in one register (x, y, z and a zero). Lane by lane the arithmetic is the plain
// float's, so a point comes out as the Vector3 form computes it, to the bit.
using Lanes = float __attribute__((vector_size(16)));

Lanes LanesOf(const Vector3& v) { return Lanes{v.x, v.y, v.z, 0.f}; }

}  // namespace

std::vector<RacingPoint> RacingPoints(const CentreLine& line, float spacing, float margin) {
  const size_t m = std::max<size_t>(8, static_cast<size_t>(std::lround(line.lap / spacing)));
  const float step = line.lap / static_cast<float>(m);
  std::vector<float> distance(m), limit(m), across(m, 0.f);
  std::vector<Lanes> base(m), right(m);
  for (size_t k = 0; k < m; ++k) {
    const RoadSample at = line.At(step * static_cast<float>(k));
    distance[k] = at.distance;
    limit[k] = std::max(0.f, at.width * 0.5f - margin);
    base[k] = LanesOf(at.position);
    right[k] = LanesOf(at.right);
  }
  // Relax each point toward the middle of its neighbours, sliding only across the road: the band shortens and
  // straightens until the road's edges hold it, which is where a driver would clip the apex.
  // Every circuit of a scene does this at load, 400 times over its points, so the loop is kept lean: the
  // neighbour behind was moved a moment ago (this pass) and the one ahead is last pass's, which is the point
  // itself at the next step. Per point: mid = (behind + ahead) * 0.5, move = dot(mid - here, right) summed
  // x + y, then + z, across clamped to the road, point = base + right * across.
  std::vector<Lanes> p = base;
  const Lanes half = {0.5f, 0.5f, 0.5f, 0.5f};
  for (int iteration = 0; iteration < 400; ++iteration) {
    Lanes behind = p[m - 1], here = p[0];
    for (size_t k = 0; k < m; ++k) {
      const Lanes ahead = p[k + 1 == m ? 0 : k + 1];  // the last point's is the first, moved this pass
      const Lanes t = ((behind + ahead) * half - here) * right[k];
      const float move = (t[0] + t[1]) + t[2];
      const float wanted = across[k] + move * 0.8f, lo = -limit[k], hi = limit[k];
      const float a = wanted < lo ? lo : (wanted > hi ? hi : wanted);  // Mathf::Clamp
      across[k] = a;
      behind = base[k] + right[k] * a;
      p[k] = behind;
      here = ahead;
    }
  }
  std::vector<RacingPoint> out(m);
  for (size_t k = 0; k < m; ++k) out[k] = {Vector3(p[k][0], p[k][1], p[k][2]), distance[k], across[k]};
  return out;
}

}  // namespace cr::road
