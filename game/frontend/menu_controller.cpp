#include "game/frontend/menu_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "game/ads/admob.h"

void MenuController::Start() {
  Admob& ads = Admob::GetInstance(runtime());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
}

void MenuController::Update() {
  if (runtime().input.BackPressed()) back();
}

void MenuController::onNewGame() { runtime().scenes.LoadAsync("SelectMode"); }
void MenuController::onSettings() { runtime().scenes.LoadAsync("Settings"); }
void MenuController::onControls() { runtime().scenes.LoadAsync("Achievements"); }

void MenuController::back() {
  Admob::GetInstance(runtime()).Back();
  runtime().scenes.LoadAsync("Inicio");
}

void RegisterMenuController(cr::TypeRegistry& types) {
  types.Register<MenuController>("MenuController")
      .Handler("onNewGame", &MenuController::onNewGame)
      .Handler("onSettings", &MenuController::onSettings)
      .Handler("onControls", &MenuController::onControls)
      .Handler("back", &MenuController::back);
}
