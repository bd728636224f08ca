/*
 * Defines the camera switch with an empty body, so calling it changes nothing.
 */
#include "game/race/player_camera.h"

#include "engine/scene/scene.h"

void SwitchPlayerCamera(cr::Scene& /*scene*/) {}
