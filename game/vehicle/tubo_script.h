#pragma once
// Turns its own object about its own z axis at `speed` degrees per second of game time (a tube of the
// track scenery).
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class TuboScript : public cr::Behaviour {
 public:
  float speed = 0;  // degrees per second

  void Update() override;
};

void RegisterTuboScript(cr::TypeRegistry& types);
