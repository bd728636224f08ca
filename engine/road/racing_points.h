#pragma once
// The line a fast driver takes: evenly spaced points that straighten the centre line within the road,
// cutting to the inside of curves and running wide on their way in and out.
#include <vector>

#include "engine/road/centre_line.h"

namespace cr::road {

struct RacingPoint {
  Vector3 position{0};  // on the road surface
  float distance = 0;   // of the centre-line section it lies across
  float across = 0;     // metres right of the centre
};

// `spacing` metres apart along the lap; each point stays `margin` metres inside the road's edges.
std::vector<RacingPoint> RacingPoints(const CentreLine& line, float spacing, float margin);

}  // namespace cr::road
