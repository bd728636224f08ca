#pragma once
// How high a hazard's top may stand over the road for a vehicle to pass over it, measured from the vehicle as it
// drives: the lowest corner of its solid colliders over the surface under it. Tyres are rays, not colliders:
// under a vehicle on wheels a lower top only lifts the tyre that runs onto it.
#include "engine/core/math.h"

namespace cr {

class GameObject;
class Physics;

class ClearanceGauge {
 public:
  // Measures once more; a vehicle tilted over or with no surface close under it is not measured.
  void Sample(const GameObject& vehicle, Physics& physics);
  // Metres; 0 until measured.
  float value() const { return value_; }

 private:
  float value_ = 0;
  int samples_ = 0;
};

}  // namespace cr
