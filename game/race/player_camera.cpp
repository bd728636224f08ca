#include "game/race/player_camera.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/state/global_vars.h"
#include "game/vehicle/cameras_controller.h"
#include "game/vehicle/game_controller.h"

void SwitchPlayerCamera(cr::Scene& scene) {
  cr::GameObject* owner = scene.Find("gamecontroller");
  GameController* game = owner ? owner->GetComponent<GameController>() : nullptr;
  if (!game) return;
  if (game->coches.empty()) return;
  // The vehicle GameController activated: an index out of range means the first.
  const int chosen = GameController::ChosenIndex(GlobalVars::buggyElegido, static_cast<int>(game->coches.size()));
  if (cr::GameObject* vehicle = game->coches[chosen].Get())
    if (auto* cameras = vehicle->GetComponent<CamerasController>()) cameras->changeCamera();
}
