#pragma once
// Spins the wheel models while an accelerate or brake button is held.
#include "engine/scene/component.h"

class rotacion_reloj : public cr::Behaviour {
 public:
  // An accelerate or brake button is held; every rotacion_reloj spins its wheels while it is true. Shared
  // across the process; false at start (defined in game/state/shared_globals.cpp).
  static bool puedeGirar;
};
