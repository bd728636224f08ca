#include "game/race/player_camera.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/state/global_vars.h"
#include "game/vehicle/cameras_controller.h"
#include "game/vehicle/game_controller.h"

void SwitchPlayerCamera(cr::Scene& scene) {
  cr::GameObject* holder = scene.Find("gamecontroller");
  GameController* gc = holder ? holder->GetComponent<GameController>() : nullptr;
  if (!gc || gc->coches.empty()) return;
  // The same vehicle the race preparation activated (0 for a choice outside the list).
  const int index = GameController::ChosenIndex(GlobalVars::buggyElegido, static_cast<int>(gc->coches.size()));
  cr::GameObject* car = gc->coches[static_cast<size_t>(index)].Get();
  if (CamerasController* cameras = car ? car->GetComponent<CamerasController>() : nullptr) cameras->changeCamera();
}
