/*
 * Keeps one index into the camera list and switches by setting each camera's active flag from it.
 * Awake turns them all off, Start selects camera 0, and changeCamera moves the index before
 * refreshing.
 */
#include "game/vehicle/cameras_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"

using namespace cr;

void CamerasController::Awake() {
  for (const auto& camera : cameras)
    if (GameObject* o = camera.Get()) o->SetActive(false);
}

void CamerasController::Start() {
  cameraActual = 0;
  refreshCamera();
}

void CamerasController::refreshCamera() {
  for (size_t i = 0; i < cameras.size(); ++i)
    if (GameObject* o = cameras[i].Get()) o->SetActive(static_cast<int>(i) == cameraActual);
}

void CamerasController::changeCamera() {
  ++cameraActual;
  // With 3 cameras, index 2 steps to 3 and wraps to 0. An empty list also ends at 0.
  if (cameraActual >= static_cast<int>(cameras.size())) cameraActual = 0;
  refreshCamera();
}

void RegisterCamerasController(TypeRegistry& types) {
  types.Register<CamerasController>("CamerasController")
      .Field("cameras", &CamerasController::cameras)
      .Handler("changeCamera", &CamerasController::changeCamera);
}
