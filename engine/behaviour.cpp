/*
 * Gives game code the services held by its component's runtime.
 */
#include "engine/behaviour.h"

#include "engine/runtime.h"

namespace cr {

GameServices& Behaviour::services() const { return Component::runtime().services; }

}  // namespace cr
