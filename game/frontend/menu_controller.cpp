/*
 * Turns the menu's handlers into scene loads, after a start that asks the ad manager for a banner
 * and a counted interstitial. The back key, polled in Update, and the registered back handler
 * share one method, so both notify the ad manager before the title loads.
 */
#include "game/frontend/menu_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/ads/admob.h"

void MenuController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
}

void MenuController::Update() {
  if (services().input.BackPressed()) back();
}

void MenuController::onNewGame() { services().scenes.LoadAsync("SelectMode"); }
void MenuController::onSettings() { services().scenes.LoadAsync("Settings"); }
void MenuController::onControls() { services().scenes.LoadAsync("Achievements"); }

void MenuController::back() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Inicio");
}

void RegisterMenuController(cr::TypeRegistry& types) {
  types.Register<MenuController>("MenuController")
      .CR_HANDLER(onNewGame)
      .CR_HANDLER(onSettings)
      .CR_HANDLER(onControls)
      .CR_HANDLER(back);
}
