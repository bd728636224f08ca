#pragma once
// The overturn sensor on the player's car, a trigger on its roof. The race ends with game over when the roof
// is on the object named exactly "road" with the car upside down (its up axis pointing below the horizon).
// Something that presses an upright car's roof into the road (a container landing on it) ends nothing; a car
// that rolls onto its roof with the sensor already touching ends the race when it is over.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}
class UIController;

class CarVolcado : public cr::Behaviour {
 public:
  cr::Ref<UIController> uiController;  // the UIController of "Canvas", found when the sensor is created

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(cr::Collider& other) override;

  // The sensor's object points its up axis below the horizon.
  bool UpsideDown() const;

 private:
  void Overturned();
  bool onRoad_ = false;  // the roof touched the road while the car was not yet over
};

void RegisterCarVolcado(cr::TypeRegistry& types);
