#pragma once
// The pedal-driven wheel spin shared by GameController and giraRueda: while accelerate is held each wheel turns
// about its own x axis at 360 degrees per second; while brake is held about its own -x at `reverseRate`.
#include <vector>

#include "engine/core/object.h"

namespace cr {
class GameObject;
}

void SpinWheels(const std::vector<cr::Ref<cr::GameObject>>& ruedas, bool gira, bool girainverso, float reverseRate,
                float dt);
