#pragma once
// The base of game code: a component that reaches the game's services (engine/game_services.h) and nothing
// else of the runtime.
#include "engine/scene/component.h"

namespace cr {

class GameServices;

class Behaviour : public Component {
 public:
  GameServices& services() const;

  // A behaviour goes through services(); the whole runtime is the engine's.
  [[deprecated("a behaviour reaches the game's services through services()")]] Runtime& runtime() const {
    return Component::runtime();
  }
};

}  // namespace cr
