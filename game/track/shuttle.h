#pragma once
// The straight run every moving track piece makes: from a start point to an end point at a constant speed,
// timed by the game clock. The movers and the road traps share it.
#include "engine/core/math.h"

struct ShuttleRun {
  cr::Vector3 start{0, 0, 0};
  cr::Vector3 end{0, 0, 0};
  double startTime = 0;     // game clock at the start of the run
  float journeyLength = 0;  // distance from start to end

  // Where the piece is at `clock`: start + (end - start) x t, t clamped to 0-1, with t the distance covered
  // over the run's length. Exactly `end` once the run is over, so arrival never hangs on a rounding error.
  cr::Vector3 PositionAt(double clock, float speed) const;
  // The run is over at `clock`: the first frame at or after journeyLength / speed seconds.
  bool ArrivedAt(double clock, float speed) const;
};

// Arrival as the piece's own position tells it: within 1e-5 of the end.
bool CloseToEnd(const cr::Vector3& position, const cr::Vector3& end);
