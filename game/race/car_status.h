#pragma once
// On the player's car: leads it through the checkpoints in order to the finish line "Meta", opens the
// opponents' finish line, closes it behind the player's finish, and reports the player's finish once.
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class CarStatus : public cr::Behaviour {
 public:
  bool sumado = false;  // the player's finish has been reported

  void OnTriggerEnter(cr::Collider& other) override;

 private:
  bool lapDone_ = false;  // the last checkpoint is passed: the next crossing of the line is the finish
};

void RegisterCarStatus(cr::TypeRegistry& types);
