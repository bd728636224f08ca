#pragma once
// On each opponent car: opens the opponents' finish line on the way, and at "FinIA", once it has come round
// (more than half a lap since the start line, so leaving the grid never counts), takes the next place in the
// race's order and leaves the track. Its points and its count of placed races are written with everyone
// else's when the race is scored, so an abandoned race leaves nothing behind.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}
class UIController;

class movimientoCocheIA : public cr::Behaviour {
 public:
  bool sumado = false;      // this opponent has been given its place
  int32_t cochenumero = 0;  // racer id, 1 to 4 (scene data)

  void Awake() override;
  void OnTriggerEnter(cr::Collider& other) override;

 private:
  cr::Ref<UIController> uiController;  // the race controller on "Canvas", which keeps the race's order
};

void RegisterMovimientoCocheIA(cr::TypeRegistry& types);
