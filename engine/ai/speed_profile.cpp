#include "engine/ai/speed_profile.h"

#include <algorithm>
#include <cmath>

namespace cr {

SpeedProfile::SpeedProfile(const RacingLine& line, const SpeedLimits& limits, float step) {
  if (!line.valid() || !(step > 0)) return;
  length_ = line.length();
  const size_t n = std::max<size_t>(3, static_cast<size_t>(std::ceil(length_ / step)));
  step_ = length_ / static_cast<float>(n);
  speeds_.resize(n);
  // Curvature over a few metres either side: waypoints may be dense or sparse, and one kinked point should
  // not read as a hairpin.
  const float span = std::max(6.f, step_ * 2);
  for (size_t i = 0; i < n; ++i) {
    const float s = step_ * static_cast<float>(i);
    float v = limits.topSpeed;
    const float k = line.PlanCurvature(s, span);
    if (k > 1e-5f) v = std::min(v, std::sqrt(limits.lateralGrip / k));
    const float crest = line.CrestCurvature(s, span);
    if (crest > 1e-5f) v = std::min(v, std::sqrt(limits.crestGrip / crest));
    speeds_[i] = std::max(v, limits.minimumSpeed);
  }
  // Back from each slow point: v^2 = v_next^2 + 2 a d. Twice round, so the slow points near the start also
  // reach back across the lap's end.
  const float twoAD = 2 * limits.braking * step_;
  for (size_t pass = 0; pass < 2; ++pass)
    for (size_t k = n; k-- > 0;) {
      const float next = speeds_[(k + 1) % n];
      speeds_[k] = std::min(speeds_[k], std::sqrt(next * next + twoAD));
    }
}

float SpeedProfile::At(float distance) const {
  if (speeds_.empty()) return 0;
  float d = std::fmod(distance, length_);
  if (d < 0) d += length_;
  const float f = d / step_;
  const size_t i = static_cast<size_t>(f) % speeds_.size();
  const float t = f - std::floor(f);
  return speeds_[i] + (speeds_[(i + 1) % speeds_.size()] - speeds_[i]) * t;
}

float SpeedProfile::MinimumOver(float from, float span) const {
  if (speeds_.empty()) return 0;
  float lowest = At(from);
  for (float s = step_; s < span; s += step_) lowest = std::min(lowest, At(from + s));
  return std::min(lowest, At(from + span));
}

}  // namespace cr
