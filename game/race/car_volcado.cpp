#include "game/race/car_volcado.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/race/track_triggers.h"
#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"

namespace {

// How upright the car must be again before a roof contact no longer counts: 60 degrees from upright.
constexpr float kUprightAgain = 0.5f;

}  // namespace

void CarVolcado::Awake() {
  // By path, so that it is found even while the scene is still activating its objects.
  if (cr::GameObject* canvas = scene().FindPath("Canvas")) uiController.Reset(canvas->GetComponent<UIController>());
}

bool CarVolcado::UpsideDown() const { return transform().up().y < 0; }

void CarVolcado::OnTriggerEnter(cr::Collider& other) {
  if (other.gameObject().name != triggers::kRoad) return;
  if (UpsideDown())
    Overturned();
  else
    onRoad_ = true;
}

void CarVolcado::FixedUpdate() {
  // Contacts are reported only as they begin: a car on its side with the roof on the road is watched until it
  // goes over or comes back up.
  if (!onRoad_) return;
  if (UpsideDown())
    Overturned();
  else if (transform().up().y > kUprightAgain)
    onRoad_ = false;
}

void CarVolcado::Overturned() {
  onRoad_ = false;
  if (GlobalVars::vib) services().device().Vibrate(250);
  if (UIController* ui = uiController.Get()) ui->SetGameOver();
}

void RegisterCarVolcado(cr::TypeRegistry& types) { types.Register<CarVolcado>("CarVolcado"); }
