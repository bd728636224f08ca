/*
 * Loads the race scene from a routine that Start launches after the ad calls. LoadGame polls the
 * operation once per frame, passes its progress to Show, and releases the scene switch itself.
 */
#include "game/frontend/loading_controller.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"

using namespace cr;

void LoadingController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  StartRoutine(LoadGame());
}

void LoadingController::Update() { services().time.timeScale = 1; }
void LoadingController::FixedUpdate() { services().time.timeScale = 1; }

void LoadingController::Show(int percent) {
  if (Text* label = progressText.Get()) label->text = std::to_string(percent) + "%";
  if (Slider* bar = progressBar.Get()) bar->SetValue(static_cast<float>(percent));
}

Routine LoadingController::LoadGame() {
  co_await WaitForSeconds(0.1);
  ao = services().scenes.LoadAsync("Level1");
  // Set before the first poll so the switch waits for the loop, which lifts the hold at 0.9.
  ao->allowSceneActivation = false;
  while (!ao->isDone) {
    Show(static_cast<int>(ao->progress * 100));
    // Held back, the load rests at 0.9: the screen jumps to 100% and lets the race in.
    if (ao->progress >= 0.9f) {
      // Replaces the figure written just above in the same pass, so a 90 is overwritten before the
      // routine yields to the next frame.
      Show(100);
      ao->allowSceneActivation = true;
    }
    co_await NextFrame();
  }
}

void RegisterLoadingController(TypeRegistry& types) {
  types.Register<LoadingController>("LoadingController").CR_FIELD(progressText).CR_FIELD(progressBar);
}
