#pragma once
// A closed racing line: waypoints in driving order, the last joined back to the first. Distances are metres
// along the line from the first waypoint; every query wraps them into [0, length).
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace cr {

class RacingLine {
 public:
  RacingLine() = default;
  // Repeated points (closer than 1 cm to the one before) are dropped.
  explicit RacingLine(const std::vector<Vector3>& points);

  // A line needs at least three distinct points to enclose a lap.
  bool valid() const { return points_.size() >= 3 && length_ > 0; }
  size_t size() const { return points_.size(); }
  float length() const { return length_; }
  const Vector3& Point(size_t i) const { return points_[i % points_.size()]; }

  float Wrap(float distance) const;
  // How far `to` lies ahead of `from` along the line, in (-length/2, length/2].
  float Ahead(float from, float to) const;

  Vector3 PositionAt(float distance) const;
  // The unit direction of travel at a distance (along its segment).
  Vector3 DirectionAt(float distance) const;
  // The horizontal unit vector to the right of the direction of travel.
  Vector3 RightAt(float distance) const;

  struct Projection {
    float distance = 0;  // along the line
    Vector3 point{0};    // the nearest point on the line
    Vector3 direction{0, 0, 1};
    float offset = 0;  // signed horizontal distance from the line, positive to its right
    float gap = 0;     // straight distance from the line
    size_t segment = 0;
  };
  // The nearest point of the line. With a hint (a distance along the line, 0 or more) only the stretch within
  // `window` metres of the hint is searched, so a car follows its own part of the lap where the line passes
  // close to itself; a negative hint searches the whole line.
  Projection Project(const Vector3& p, float hint = -1, float window = 60) const;

  // Curvature in plan (1 / radius, metres) around a distance, measured over +-span metres.
  float PlanCurvature(float distance, float span) const;
  // Change of slope per metre around a distance: above 0 over a crest (the road falls away), below 0 in a dip.
  float CrestCurvature(float distance, float span) const;

 private:
  size_t SegmentAt(float wrapped) const;
  Projection ProjectOnSegment(const Vector3& p, size_t segment) const;
  // ProjectOnSegment's gap alone, by the same operations (so to the same bits): the search measures every
  // segment it meets and projects only onto the nearest.
  float GapToSegment(const Vector3& p, size_t segment) const;

  std::vector<Vector3> points_;
  std::vector<float> cumulative_;  // distance at each point; cumulative_[0] == 0
  std::vector<float> segment_;     // length of the segment from each point to the next
  float length_ = 0;
};

}  // namespace cr
