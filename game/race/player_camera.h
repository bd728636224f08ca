#pragma once
// Switches the camera of the chosen vehicle: entry GlobalVars.buggyElegido of the GameController on
// "gamecontroller", through that vehicle's CamerasController.
namespace cr {
class Scene;
}

void SwitchPlayerCamera(cr::Scene& scene);
