/*
 * Sets up the race in Awake and turns pedal calls into wheel spin in Update. Awake deals with ads,
 * position and sound before it picks the vehicle, so these happen even when the list is empty. The
 * pedal handlers only set two flags, never both true, which Update hands to SpinWheels each frame.
 */
#include "game/vehicle/game_controller.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/vehicle/wheel_spin.h"

using namespace cr;

// With 4 vehicles, 3 stays 3, while 4 and -1 both give 0. A count of 0 gives 0 too, so the caller
// must rule out an empty list before indexing.
int GameController::ChosenIndex(int buggyElegido, int count) {
  return buggyElegido >= 0 && buggyElegido < count ? buggyElegido : 0;
}

void GameController::Awake() {
  Admob& ads = Admob::GetInstance(services());
  ads.HideBanner();
  ads.ShowInterstitialWithCount();
  GlobalVars::position = 0;
  services().audio.SetPaused(!GlobalVars::sound);

  // All go off before one goes on, so a vehicle the scene left active does not stay on beside the
  // chosen one.
  for (const auto& car : coches)
    if (GameObject* o = car.Get()) o->SetActive(false);
  const int count = static_cast<int>(coches.size());
  // chosen_ stays -1 here, which chosen() answers with null.
  if (count == 0) return;
  chosen_ = ChosenIndex(GlobalVars::buggyElegido, count);
  // A save from elsewhere or a bad global would index past the list: race the first vehicle instead.
  if (chosen_ != GlobalVars::buggyElegido)
    services().log.Warning("GameController: no vehicle " + std::to_string(GlobalVars::buggyElegido) + " of " +
                          std::to_string(count) + "; racing vehicle 0");
  if (GameObject* o = coches[static_cast<size_t>(chosen_)].Get()) o->SetActive(true);
}

GameObject* GameController::chosen() const {
  return chosen_ >= 0 ? coches[static_cast<size_t>(chosen_)].Get() : nullptr;
}

void GameController::Update() { SpinWheels(ruedas, gira, girainverso, 180, services().time.deltaTime); }

void GameController::acelera() {
  gira = true;
  girainverso = false;
}

void GameController::frena() {
  gira = false;
  girainverso = true;
}

void GameController::nada() {
  gira = false;
  girainverso = false;
}

void RegisterGameController(TypeRegistry& types) {
  types.Register<GameController>("GameController")
      .CR_FIELD(coches)
      .CR_FIELD(ruedas)
      .CR_HANDLER(acelera)
      .CR_HANDLER(frena)
      .CR_HANDLER(nada);
}
