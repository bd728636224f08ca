#include "engine/behaviour.h"

#include "engine/game_services.h"
#include "engine/scene/scene_context.h"

namespace cr {

GameServices& Behaviour::services() const { return context().Get<GameServices>(); }

}  // namespace cr
