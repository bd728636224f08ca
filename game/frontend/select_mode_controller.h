#pragma once
// The game-mode choice "SelectMode": one button per mode. Any choice starts a new mode run (the championship
// points, the placing counts and the race counter back to 0), then the tournament goes straight to the garage
// and the other modes to the circuit carousel.
#include <cstdint>

#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class SelectModeController : public cr::Behaviour {
 public:
  void Start() override;
  void Update() override;  // the back key calls back

  void modoJuego(int n);  // stores "modo" = n, then avanzar
  void avanzar();         // starts a new mode run and goes on
  void back();            // to the main menu
};

void RegisterSelectModeController(cr::TypeRegistry& types);
