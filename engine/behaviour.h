#pragma once
// The base of game code: a component that reaches the game's services (engine/game_services.h) and nothing
// else of the runtime.
#include "engine/scene/component.h"

namespace cr {

class GameServices;

class Behaviour : public Component {
 public:
  GameServices& services() const;

 private:
  // The engine's components read their scene's context; a behaviour has only services().
  using Component::context;
};

}  // namespace cr
