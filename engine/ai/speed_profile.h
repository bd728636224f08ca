#pragma once
// The fastest a driver means to go at each point of a racing line: what the curve there allows at its
// cornering grip, what a crest allows before the car would leave the ground, and, working back from every
// slow point, what braking at its chosen deceleration can still shed in time.
#include <vector>

#include "engine/ai/racing_line.h"

namespace cr {

struct SpeedLimits {
  float topSpeed = 40;     // m/s
  float lateralGrip = 9;   // m/s^2 the driver dares in a curve
  float braking = 8;       // m/s^2 it plans to brake with
  float crestGrip = 6;     // m/s^2 of gravity it keeps pressing the car down over a crest
  float minimumSpeed = 6;  // it never plans slower than this
};

class SpeedProfile {
 public:
  SpeedProfile() = default;
  // Samples the line every `step` metres.
  SpeedProfile(const RacingLine& line, const SpeedLimits& limits, float step = 2);

  bool empty() const { return speeds_.empty(); }
  // The planned speed at a distance along the line (interpolated between samples).
  float At(float distance) const;
  // The lowest planned speed over [from, from + span].
  float MinimumOver(float from, float span) const;

 private:
  std::vector<float> speeds_;
  float step_ = 2;
  float length_ = 0;
};

}  // namespace cr
