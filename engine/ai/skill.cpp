/*
 * Turns one skill number, clamped to 0 to 1, into a pilot's limits by straight interpolation
 * between a careless and a best value.
 */
#include "engine/ai/skill.h"

#include <algorithm>

namespace cr {

PilotTuning TuningForSkill(float skill, float carTopSpeed, float cornerGrip) {
  const float s = std::clamp(skill, 0.f, 1.f);
  auto lerp = [s](float careless, float best) { return careless + (best - careless) * s; };
  PilotTuning t;
  t.limits.topSpeed = carTopSpeed * lerp(0.84f, 1.f);
  // With a cornerGrip of 9, skill 0.5 gives 9 * 0.75 = 6.75.
  t.limits.lateralGrip = cornerGrip * lerp(0.6f, 0.9f);
  t.limits.braking = lerp(4.5f, 7.5f);
  t.limits.crestGrip = lerp(4.f, 6.5f);
  t.steerResponse = lerp(3.5f, 9.f);
  t.reactionTime = lerp(0.55f, 0.3f);
  return t;
}

}  // namespace cr
