/*
 * Turns a circuit's control points into a closed ring of evenly spaced road sections and refuses
 * layouts whose road would fold or run into itself. BuildCentreLine comes first: it samples a
 * spline densely, resamples it by length, then derives directions and lastly curvature, each pass
 * reading what the previous one left. CheckLayout and CentreLine::At work on that finished ring,
 * where indices wrap because the last section joins the first. A failed build returns before `out`
 * is touched.
 */
#include "engine/road/centre_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/road/road_index.h"

namespace cr::road {

namespace {

std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

// Centripetal Catmull-Rom between p1 and p2 at u in [0, 1].
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  // Knot spacing is the square root of the chord, so points 9 m apart give 3; the floor keeps the
  // divisions below finite when points coincide.
  auto knot = [](const Vector3& a, const Vector3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-3f); };
  const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  const Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  const Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  const Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  const Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// Flat at both ends, so width and bank pass a control point without a kink: from 10 to 14 at u =
// 0.25 gives 10.625, not 11.
float Ease(float a, float b, float u) { return a + (b - a) * (u * u * (3 - 2 * u)); }

// Zero along +z and growing towards +x, which makes a right turn positive.
float Heading(const Vector3& f) { return std::atan2(f.x, f.z); }

// The signed turn from a to b the short way round: 3.1 to -3.1 gives about 0.08, not -6.2.
float AngleDiff(float a, float b) {
  float d = b - a;
  while (d > Mathf::PI) d -= 2 * Mathf::PI;
  while (d < -Mathf::PI) d += 2 * Mathf::PI;
  return d;
}

struct Dense {
  Vector3 position;
  float width, bank;
  int point;
};

}  // namespace

float CentreLine::Wrap(float distance) const {
  // A line not built yet has no lap, and fmod by zero would give NaN.
  if (lap <= 0) return 0;
  float d = std::fmod(distance, lap);
  if (d < 0) d += lap;
  // Adding the lap to a tiny negative remainder can round to the lap itself, which lies outside
  // the range.
  return d >= lap ? 0.f : d;
}

RoadSample CentreLine::At(float distance) const {
  const float d = Wrap(distance);
  const size_t n = samples.size();
  const float f = d / step;
  // Rounding can bring d / step up to n; the last section is then used with u = 1, which blends
  // fully into the first.
  const size_t i = std::min(static_cast<size_t>(f), n - 1);
  const float u = f - static_cast<float>(i);
  const RoadSample& a = samples[i];
  const RoadSample& b = samples[(i + 1) % n];
  // The copy keeps the earlier section's control point, which cannot be interpolated.
  RoadSample s = a;
  s.position = glm::mix(a.position, b.position, u);
  s.forward = glm::normalize(glm::mix(a.forward, b.forward, u));
  s.right = glm::normalize(glm::mix(a.right, b.right, u));
  s.up = glm::normalize(glm::cross(s.forward, s.right));
  s.width = Mathf::Lerp(a.width, b.width, u);
  s.curvature = Mathf::Lerp(a.curvature, b.curvature, u);
  s.distance = d;
  return s;
}

bool BuildCentreLine(const CircuitData& data, CentreLine& out, std::string& error) {
  const auto& pts = data.points;
  const size_t n = pts.size();
  if (n < 4) {
    error = data.file + ": points: a closed circuit needs at least 4 control points (it has " + std::to_string(n) + ")";
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Vector3 d = pts[j].at - pts[i].at;
    // Height is left out, so a point straight above its neighbour is refused too; the wrapped j
    // also tests the last point against the first.
    if (std::hypot(d.x, d.z) < 1.f) {
      error = data.file + ": points[" + std::to_string(j) + "]: less than 1 m from points[" + std::to_string(i) +
              "] in plan";
      return false;
    }
    // The limit is a share of the sloping length: 100 m between points allows 30 m of height.
    if (std::fabs(d.y) > 0.3f * glm::length(d)) {
      error = data.file + ": points[" + std::to_string(j) + "]: climbs or falls more than 30% from points[" +
              std::to_string(i) + "]";
      return false;
    }
  }
  // Dense points along each span, then even resampling by length.
  constexpr int kPerSpan = 48;
  std::vector<Dense> dense;
  dense.reserve(n * kPerSpan);
  for (size_t i = 0; i < n; ++i) {
    const ControlPoint& p0 = pts[(i + n - 1) % n];
    const ControlPoint& p1 = pts[i];
    const ControlPoint& p2 = pts[(i + 1) % n];
    const ControlPoint& p3 = pts[(i + 2) % n];
    (void)p0;
    const float w1 = p1.width.value_or(data.width), w2 = p2.width.value_or(data.width);
    for (int k = 0; k < kPerSpan; ++k) {
      // u stops short of 1 because the next span starts on that point; including it would store
      // the point twice.
      const float u = static_cast<float>(k) / kPerSpan;
      dense.push_back(
          {CatmullRom(p0.at, p1.at, p2.at, p3.at, u), Ease(w1, w2, u), Ease(p1.bank, p2.bank, u), static_cast<int>(i)});
    }
  }
  // One entry more than the points: the last includes the segment that closes the loop, so it is
  // the lap length.
  std::vector<float> cumulative(dense.size() + 1, 0.f);
  for (size_t i = 0; i < dense.size(); ++i)
    cumulative[i + 1] = cumulative[i] + glm::length(dense[(i + 1) % dense.size()].position - dense[i].position);
  const float lap = cumulative.back();
  if (lap < kMinLap) {
    error =
        data.file + ": points: the lap is " + Metres(lap) + " m; a circuit needs at least " + Metres(kMinLap) + " m";
    return false;
  }
  // A whole number of sections must fill the lap, so the step only approximates the spacing: 1000
  // m at 3 m gives 333 sections of about 3.003 m.
  const size_t count = std::max<size_t>(8, static_cast<size_t>(std::lround(lap / data.spacing)));
  out.lap = lap;
  out.step = lap / static_cast<float>(count);
  out.samples.assign(count, RoadSample{});
  // Never moves back, since d only grows; one sweep over the dense points serves all sections.
  size_t seg = 0;
  std::vector<float> banks(count);
  for (size_t k = 0; k < count; ++k) {
    const float d = out.step * static_cast<float>(k);
    while (seg + 1 < dense.size() && cumulative[seg + 1] <= d) ++seg;
    const float len = cumulative[seg + 1] - cumulative[seg];
    const float u = len > 0 ? (d - cumulative[seg]) / len : 0.f;
    const Dense& a = dense[seg];
    const Dense& b = dense[(seg + 1) % dense.size()];
    RoadSample& s = out.samples[k];
    s.position = glm::mix(a.position, b.position, u);
    s.width = Mathf::Lerp(a.width, b.width, u);
    banks[k] = Mathf::Lerp(a.bank, b.bank, u);
    s.distance = d;
    s.point = a.point;
  }
  // Needs a pass of its own, as each direction is taken from the positions on both sides.
  for (size_t k = 0; k < count; ++k) {
    RoadSample& s = out.samples[k];
    const Vector3 prev = out.samples[(k + count - 1) % count].position;
    const Vector3 next = out.samples[(k + 1) % count].position;
    s.forward = glm::normalize(next - prev);
    Vector3 flat = glm::cross(Vec3::up, s.forward);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3::right;
    // A positive bank lowers the right edge: 10 degrees drops it about 1 m on a 12 m road.
    s.right = glm::angleAxis(-banks[k] * Mathf::Deg2Rad, s.forward) * flat;
    s.up = glm::normalize(glm::cross(s.forward, s.right));
  }
  for (size_t k = 0; k < count; ++k) {
    const RoadSample& a = out.samples[(k + count - 1) % count];
    const RoadSample& b = out.samples[(k + 1) % count];
    // The neighbours are two steps apart: a turn of 0.04 rad over 4 m gives 0.01, a radius of 100
    // m.
    out.samples[k].curvature = AngleDiff(Heading(a.forward), Heading(b.forward)) / (2 * out.step);
  }
  return true;
}

namespace {

// A range with from > to runs through the start: 950 to 30 holds both 970 and 10.
bool InCrossing(const CircuitData& data, float d) {
  for (const auto& [from, to] : data.crossings)
    if (from <= to ? (d >= from && d <= to) : (d >= from || d <= to)) return true;
  return false;
}

}  // namespace

bool CheckLayout(const CircuitData& data, const CentreLine& line, std::string& error) {
  const auto& s = line.samples;
  const size_t n = s.size();
  auto outer = [&](const RoadSample& r) { return r.width * 0.5f + data.verge + data.barrierThickness; };
  // The barrier on the inside of a curve must not fold over itself.
  for (size_t i = 0; i < n; ++i) {
    const float need = outer(s[i]) + 1;
    const float k = std::fabs(s[i].curvature);
    if (k > 0 && 1 / k < need) {
      error = data.file + ": points[" + std::to_string(s[i].point) + "]: the curve near this point has a radius of " +
              Metres(1 / k) + " m at " + Metres(s[i].distance) + " m along the lap; the road and its verges need " +
              Metres(need) + " m";
      return false;
    }
  }
  const RoadIndex index(line, 16);
  float widest = 0;
  // The partner's width is unknown before the search, so the radius assumes the widest; the exact
  // sum is tested afterwards.
  for (const auto& r : s) widest = std::max(widest, outer(r));
  for (size_t i = 0; i < n; ++i) {
    const bool crossing = InCrossing(data, s[i].distance);
    const int self = static_cast<int>(i);
    const NearRoad near = index.Nearest(s[i].position.x, s[i].position.z, outer(s[i]) + widest, [&](int j) {
      const float gap = std::fabs(s[static_cast<size_t>(j)].distance - s[i].distance);
      const float arc = std::min(gap, line.lap - gap);
      const float clear = outer(s[i]) + outer(s[static_cast<size_t>(j)]);
      // Sections close along the lap are near each other anyway and must not count as a collision.
      // The limit is the arc of a half circle whose ends lie `clear` apart, plus a step: 20 m
      // gives 31.4 m.
      return j == self || arc <= clear * Mathf::PI * 0.5f + line.step;
    });
    if (near.sample < 0) continue;
    const RoadSample& o = s[static_cast<size_t>(near.sample)];
    if (near.distance >= outer(s[i]) + outer(o)) continue;
    // Declaring either of the two passes is enough.
    const bool declared = crossing || InCrossing(data, o.distance);
    if (declared) {
      // Deck height matters only where the roads really overlap, within 6 m for two 12 m roads;
      // farther out a declared crossing is accepted as it is.
      if (near.distance > (s[i].width + o.width) * 0.25f) continue;
      const float clearance = std::fabs(s[i].position.y - o.position.y);
      if (clearance >= 4) continue;
      error = data.file + ": crossings: the road passes over itself at " + Metres(s[i].distance) + " m and " +
              Metres(o.distance) + " m along the lap with only " + Metres(clearance) +
              " m between the decks (4 m needed)";
      return false;
    }
    error = data.file + ": points: the road runs into itself at " + Metres(s[i].distance) + " m and " +
            Metres(o.distance) + " m along the lap (near x " + Metres(s[i].position.x) + ", z " +
            Metres(s[i].position.z) + "); move the points apart or declare a crossing there";
    return false;
  }
  return true;
}

}  // namespace cr::road
