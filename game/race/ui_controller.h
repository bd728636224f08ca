#pragma once
// The race controller on the race scene's "Canvas".
#include "engine/scene/component.h"

class UIController : public cr::Behaviour {
 public:
  // The player's car has crossed its finish line. Shared across the process; false at start (defined in
  // game/state/shared_globals.cpp).
  static bool terminado;
};
