#pragma once
// The overturn sensor on the player's car: placed so that only an upside-down car touches the road with it.
// Touching the object named exactly "road" ends the race with game over.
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
  void OnTriggerEnter(cr::Collider& other) override;
};

void RegisterCarVolcado(cr::TypeRegistry& types);
