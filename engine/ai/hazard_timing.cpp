#include "engine/ai/hazard_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cr {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kQuickRate = 7;          // m/s^2: speeding up as the quickest car does
constexpr float kSlowRate = 3;           // and as a slow one does
constexpr float kLaunch = 6;             // m/s: what a car starting off counts on reaching over a few metres
constexpr float kMarginSeconds = 0.15f;  // either side of the car's time over it
constexpr float kHeightMargin = 0.1f;    // metres under the clearance a top must stay
constexpr double kSample = 0.04;         // seconds between looks at its height
constexpr float kSpeedStep = 1;          // m/s between the speeds tried
constexpr float kSlowest = 2;            // m/s: it does not crawl slower than this to meet a low moment
constexpr float kFurthest = 12;          // seconds: a moment further off than this is not planned for
constexpr float kStopShort = 1.5f;       // metres short of it where it stops
constexpr float kStopBraking = 0.6f;     // the share of its braking it counts on to stop there

bool LowThroughout(const RoadHazard::HeightCurve& height, double from, double to, float clearance) {
  const float highest = clearance - kHeightMargin;
  for (double t = from;; t += kSample) {
    if (height(std::min(t, to)) >= highest) return false;
    if (t >= to) return true;
  }
}

}  // namespace

float ArrivalTime(float distance, float speed, float target, float rate) {
  if (distance <= 0) return 0;
  const float v = std::max(0.f, speed), u = std::max(0.f, target);
  if (u == v || !(rate > 0)) return v > 0 ? distance / v : kInfinity;
  const float changing = std::fabs(u * u - v * v) / (2 * rate);  // metres covered while the speed changes
  if (distance <= changing) {
    if (u > v) return (-v + std::sqrt(v * v + 2 * rate * distance)) / rate;
    return (v - std::sqrt(std::max(0.f, v * v - 2 * rate * distance))) / rate;
  }
  if (u <= 0) return kInfinity;
  return std::fabs(u - v) / rate + (distance - changing) / u;
}

HazardPlan PlanHazard(const RoadHazard& hazard, double now, const HazardApproach& a) {
  if (a.distance <= 0) return {a.topSpeed, false};
  return PlanHazard(hazard.HeightsAhead(), now, a);
}

HazardPlan PlanHazard(const RoadHazard::HeightCurve& height, double now, const HazardApproach& a) {
  HazardPlan plan;
  plan.speedCap = a.topSpeed;
  // Already over it (or past): the way out is forward.
  if (a.distance <= 0) return plan;
  const float v = std::max(0.f, a.speed);
  // The fast speeds a car cannot reach before it gets there all bring it over the same window: one look does.
  double triedFrom = std::numeric_limits<double>::quiet_NaN(), triedTo = triedFrom;
  for (float u = a.topSpeed; u >= kSlowest; u -= kSpeedStep) {
    const bool slowing = u < v;
    // The nose as early as the quickest car could bring it, the tail as late as a car that gets no faster than
    // it is now (or than a slow launch, from a standstill) takes it away.
    const float enter = ArrivalTime(a.distance, v, u, slowing ? a.braking : kQuickRate);
    const float leave = ArrivalTime(a.distance + a.span, v, slowing ? u : std::min(u, std::max(v, kLaunch)),
                                    slowing ? a.braking : kSlowRate);
    if (enter > kFurthest) break;  // slower only gets there later still
    const double from = now + enter - kMarginSeconds, to = now + leave + kMarginSeconds;
    if (from == triedFrom && to == triedTo) continue;
    triedFrom = from;
    triedTo = to;
    if (LowThroughout(height, from, to, a.clearance)) {
      plan.speedCap = u;
      return plan;
    }
  }
  plan.speedCap = std::sqrt(2 * kStopBraking * a.braking * std::max(0.f, a.distance - kStopShort));
  plan.waiting = true;
  return plan;
}

}  // namespace cr
