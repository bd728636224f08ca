#pragma once
// On the player's car: leads it through the checkpoints in order to the finish line "Meta", opens the
// opponents' finish line, closes it behind the player, and reports the player's finish once.
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class CarStatus : public cr::Behaviour {
 public:
  bool sumado = false;  // the player's finish has been reported

  void OnTriggerEnter(cr::Collider& other) override;
};

void RegisterCarStatus(cr::TypeRegistry& types);
