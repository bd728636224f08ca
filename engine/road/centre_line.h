#pragma once
// The circuit's centre line: a smooth closed curve through the control points, cut into evenly spaced
// cross-sections with their frames, and the checks that keep a layout drivable.
#include <string>
#include <vector>

#include "engine/road/circuit_data.h"

namespace cr::road {

struct RoadSample {
  Vector3 position{0};                                    // on the centre line, on the road surface
  Vector3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};  // right and up after banking
  float width = 12;
  float distance = 0;   // from the first control point
  float curvature = 0;  // 1 / radius in plan, positive turning right
  int point = 0;        // the control point the section follows from
  // The road surface `across` metres right of the centre.
  Vector3 Across(float across) const { return position + right * across; }
};

struct CentreLine {
  std::vector<RoadSample> samples;  // samples[i] is at distance i * step; the last joins the first
  float lap = 0;
  float step = 0;
  // The section at any distance (wrapped into the lap), interpolated between neighbours.
  RoadSample At(float distance) const;
  // Wraps a distance into [0, lap).
  float Wrap(float distance) const;
};

// The curve through the control points; false with a one-line error when there are too few points, two in a
// row coincide, or the lap is too short to race.
bool BuildCentreLine(const CircuitData& data, CentreLine& out, std::string& error);

// False with a one-line error when a curve is tighter than the road and its verges can turn, or the road
// crosses or touches itself in plan outside the declared crossings.
bool CheckLayout(const CircuitData& data, const CentreLine& line, std::string& error);

// Lap length under which a layout is refused.
inline constexpr float kMinLap = 200;

}  // namespace cr::road
