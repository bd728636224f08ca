#pragma once
// How an opponent of a given skill drives: 0 a careless driver (slow in the curves, brakes early, steers
// late), 1 the best the car allows. Cars of different skill spread out over a lap instead of queueing.
#include "engine/ai/pilot.h"

namespace cr {

// `carTopSpeed` in m/s; `cornerGrip` the sideways acceleration the car can hold, m/s^2.
PilotTuning TuningForSkill(float skill, float carTopSpeed, float cornerGrip);

}  // namespace cr
