#pragma once
// How high a hazard's top may stand over the road for a vehicle to pass over it, measured from the vehicle as it
// drives: the lowest corner of its solid colliders over the surface under it. Tyres are rays, not colliders:
// under a vehicle on wheels a lower top only lifts the tyre that runs onto it.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace cr {

class Collider;
class Component;
class GameObject;
class Physics;

class ClearanceGauge {
 public:
  // Measures once more; a vehicle tilted over or with no surface close under it is not measured.
  void Sample(const GameObject& vehicle, Physics& physics);
  // Metres; 0 until measured.
  float value() const { return value_; }

 private:
  // A part of the vehicle and its colliders as last found; found again only when its components change (a
  // look through every component of every part each step costs more than the rest of the measure).
  struct Part {
    Ref<const GameObject> object;
    std::vector<Ref<const Component>> components;
    std::vector<const Collider*> colliders;
  };
  bool PartsStillAre(const std::vector<const GameObject*>& found) const;

  float value_ = 0;
  int samples_ = 0;
  std::vector<Part> parts_;
  std::vector<const GameObject*> found_;
};

}  // namespace cr
