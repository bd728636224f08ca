/*
 * Turns a list of waypoints into a closed loop that can be asked by distance along it or by a
 * position near it. The constructor fills three parallel arrays, one entry per kept point, and the
 * other methods only read them. A query by distance goes through Wrap and then SegmentAt to find
 * its segment. A query by position goes through Project, which compares segments by their gap and
 * builds the full answer for the nearest alone. Both curvatures come from three PositionAt
 * samples. A line that is not valid still answers, with fixed fallback values.
 */
#include "engine/ai/racing_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cr {

RacingLine::RacingLine(const std::vector<Vector3>& points) {
  // Each gap is measured to the last point kept, not the last one given, so a run of tiny steps
  // still yields a point once it has drifted past 1 cm. Trailing points that sit on the first are
  // dropped too, because the closing segment already leads there.
  for (const Vector3& p : points)
    if (points_.empty() || glm::distance(points_.back(), p) > 0.01f) points_.push_back(p);
  while (points_.size() > 1 && glm::distance(points_.back(), points_.front()) <= 0.01f) points_.pop_back();
  cumulative_.resize(points_.size());
  segment_.resize(points_.size());
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    cumulative_[i] = total;
    segment_[i] = glm::distance(points_[i], points_[(i + 1) % points_.size()]);
    total += segment_[i];
  }
  length_ = points_.size() >= 2 ? total : 0;
}

float RacingLine::Wrap(float distance) const {
  // The negated test also catches a NaN length, and it keeps fmod from dividing by zero.
  if (!(length_ > 0)) return 0;
  float d = std::fmod(distance, length_);
  if (d < 0) d += length_;
  // Adding length_ to a tiny negative remainder can round to exactly length_, which is the same
  // place as 0 but outside the promised range.
  return d >= length_ ? 0 : d;
}

float RacingLine::Ahead(float from, float to) const {
  float d = Wrap(to - from);
  // On a 100 m line, from 90 to 10 wraps -80 to 20, so 20 ahead; from 10 to 90 gives 80, more than
  // half a lap, so it becomes -20.
  if (d > length_ * 0.5f) d -= length_;
  return d;
}

size_t RacingLine::SegmentAt(float wrapped) const {
  // Finds the first point beyond the distance, so the point before it starts the segment. With
  // points at 0, 10 and 25, a distance of 10 lands on index 2 and returns segment 1.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), wrapped);
  return static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - cumulative_.begin()) - 1));
}

Vector3 RacingLine::PositionAt(float distance) const {
  if (points_.empty()) return Vector3(0);
  if (!valid()) return points_.front();
  const float d = Wrap(distance);
  const size_t i = SegmentAt(d);
  const Vector3& a = points_[i];
  const Vector3& b = points_[(i + 1) % points_.size()];
  const float segment = glm::distance(a, b);
  return segment > 0 ? a + (b - a) * ((d - cumulative_[i]) / segment) : a;
}

Vector3 RacingLine::DirectionAt(float distance) const {
  if (!valid()) return Vec3::forward;
  const size_t i = SegmentAt(Wrap(distance));
  const Vector3 along = points_[(i + 1) % points_.size()] - points_[i];
  const float len = glm::length(along);
  return len > 0 ? along / len : Vec3::forward;
}

Vector3 RacingLine::RightAt(float distance) const {
  const Vector3 d = DirectionAt(distance);
  // A positive turn about up turns right: right is forward turned 90 degrees clockwise seen from above.
  Vector3 r(d.z, 0, -d.x);
  // A vertical direction leaves no horizontal part to normalise, hence the fixed fallback.
  const float len = glm::length(r);
  return len > 1e-5f ? r / len : Vec3::right;
}

RacingLine::Projection RacingLine::ProjectOnSegment(const Vector3& p, size_t i) const {
  const Vector3& a = points_[i];
  const Vector3& b = points_[(i + 1) % points_.size()];
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point on the segment itself rather than on its extension.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  Projection out;
  out.segment = i;
  out.point = a + ab * t;
  // At the far end of the last segment this sum is the whole length, which Wrap turns back into 0.
  out.distance = Wrap(cumulative_[i] + std::sqrt(len2) * t);
  out.direction = len2 > 0 ? ab / std::sqrt(len2) : Vec3::forward;
  out.gap = glm::distance(p, out.point);
  const Vector3 right(out.direction.z, 0, -out.direction.x);
  const float rl = glm::length(right);
  out.offset = rl > 1e-5f ? glm::dot(p - out.point, right / rl) : 0.f;
  return out;
}

float RacingLine::GapToSegment(const Vector3& p, size_t i) const {
  const Vector3& a = points_[i];
  const Vector3& b = points_[i + 1 == points_.size() ? 0 : i + 1];
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::distance(p, a + ab * t);
}

RacingLine::Projection RacingLine::Project(const Vector3& p, float hint, float window) const {
  if (!valid()) {
    Projection none;
    if (!points_.empty()) none.point = points_.front(), none.gap = glm::distance(p, points_.front());
    return none;
  }
  float bestGap = 0, bestGap2 = std::numeric_limits<float>::max();
  const size_t n = points_.size();
  size_t nearest = n;  // none yet
  auto consider = [&](size_t i) {
    if (bestGap2 < std::numeric_limits<float>::max()) {
      // A segment whose every point lies further than the best so far cannot win: no need to measure it.
      // The margin covers the rounding, so the same segment wins as without the test.
      const Vector3 mid = (points_[i] + points_[i + 1 == n ? 0 : i + 1]) * 0.5f;
      // No point of a segment lies further from its middle than half its length. With a best gap
      // of 2 m and a 10 m segment the reach is 7.012 m, so a middle 8 m away rules the segment
      // out.
      const float reach = bestGap * 1.001f + 0.5f * segment_[i] + 0.01f;
      const Vector3 d = p - mid;
      if (glm::dot(d, d) > reach * reach) return;
    }
    const float gap = GapToSegment(p, i);
    const float g2 = gap * gap;
    // The strict comparison lets the first of equally near segments win, and a NaN gap never wins.
    // If nothing wins, nearest stays n and a default Projection is returned.
    if (g2 < bestGap2) bestGap2 = g2, bestGap = gap, nearest = i;
  };
  if (hint < 0 || window * 2 >= length_) {
    for (size_t i = 0; i < n; ++i) consider(i);
  } else {
    // Walk the segments that overlap [hint - window, hint + window].
    size_t i = SegmentAt(Wrap(hint - window));
    float covered = 0;
    for (size_t k = 0; k < n && covered <= window * 2; ++k, i = i + 1 == n ? 0 : i + 1) {
      consider(i);
      covered += segment_[i];
    }
  }
  return nearest < n ? ProjectOnSegment(p, nearest) : Projection{};
}

float RacingLine::PlanCurvature(float distance, float span) const {
  if (!valid()) return 0;
  const Vector3 a = PositionAt(distance - span), b = PositionAt(distance), c = PositionAt(distance + span);
  const Vector2 pa(a.x, a.z), pb(b.x, b.z), pc(c.x, c.z);
  const float ab = glm::distance(pa, pb), bc = glm::distance(pb, pc), ca = glm::distance(pc, pa);
  // The cross product is twice the triangle's area, and 1 / radius is four times the area over the
  // product of the sides. For (0,0), (1,1), (2,0) that is 2 * 2 / 4 = 1, a circle of radius 1. The
  // absolute value drops which way the curve turns.
  const float cross = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
  const float denom = ab * bc * ca;
  return denom > 1e-6f ? 2.f * std::fabs(cross) / denom : 0.f;
}

float RacingLine::CrestCurvature(float distance, float span) const {
  if (!valid() || !(span > 0)) return 0;
  const Vector3 a = PositionAt(distance - span), b = PositionAt(distance), c = PositionAt(distance + span);
  auto slope = [](const Vector3& from, const Vector3& to) {
    const float run = glm::length(Vector2(to.x - from.x, to.z - from.z));
    return run > 1e-4f ? (to.y - from.y) / run : 0.f;
  };
  // Climbing at 0.1 and then falling at 0.1 over a span of 10 m gives 0.2 / 10 = 0.02.
  return (slope(a, b) - slope(b, c)) / span;
}

}  // namespace cr
