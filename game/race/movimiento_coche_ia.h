#pragma once
// On each opponent car: opens the opponents' finish line on the way, and at "FinIA" takes the next finishing
// place, writes its championship points and its count of placed races, and leaves the track.
#include <cstdint>

#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class movimientoCocheIA : public cr::Behaviour {
 public:
  bool sumado = false;      // this opponent has been given its place
  int32_t cochenumero = 0;  // racer id, 1 to 4 (scene data)

  void OnTriggerEnter(cr::Collider& other) override;
};

void RegisterMovimientoCocheIA(cr::TypeRegistry& types);
