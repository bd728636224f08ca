#include "game/race/car_volcado.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/race/track_triggers.h"
#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"

void CarVolcado::Awake() {
  // By path, so that it is found even while the scene is still activating its objects.
  if (cr::GameObject* canvas = scene().FindPath("Canvas")) uiController.Reset(canvas->GetComponent<UIController>());
}

void CarVolcado::OnTriggerEnter(cr::Collider& other) {
  if (other.gameObject().name != triggers::kRoad) return;
  if (GlobalVars::vib) services().device().Vibrate(250);
  if (UIController* ui = uiController.Get()) ui->SetGameOver();
}

void RegisterCarVolcado(cr::TypeRegistry& types) { types.Register<CarVolcado>("CarVolcado"); }
