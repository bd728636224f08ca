#include "game/track/shuttle.h"

namespace {

// A run of no length (data checks reject it) counts as covered, so nothing divides by 0.
double Progress(const ShuttleRun& run, double clock, float speed) {
  if (!(run.journeyLength > 0)) return 1;
  return (clock - run.startTime) * speed / run.journeyLength;
}

}  // namespace

cr::Vector3 ShuttleRun::PositionAt(double clock, float speed) const {
  const double t = Progress(*this, clock, speed);
  if (t >= 1) return end;
  if (t <= 0) return start;
  return start + (end - start) * static_cast<float>(t);
}

bool ShuttleRun::ArrivedAt(double clock, float speed) const { return Progress(*this, clock, speed) >= 1; }

bool CloseToEnd(const cr::Vector3& position, const cr::Vector3& end) {
  const cr::Vector3 d = position - end;
  return glm::dot(d, d) < 1e-10f;
}
