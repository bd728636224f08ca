/*
 * Turns the press of a mode button into a stored choice, a wiped score table and a scene change.
 * modoJuego writes the mode and calls avanzar, which reads it back from the same save store, so
 * the write has to come before the call. The other way out is back, reached by its handler or the
 * back key.
 */
#include "game/frontend/select_mode_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

void SelectModeController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
}

void SelectModeController::Update() {
  if (services().input.BackPressed()) back();
}

void SelectModeController::modoJuego(int n) {
  services().prefs().SetInt(keys::kModo, n);
  avanzar();
}

void SelectModeController::avanzar() {
  cr::SaveStore& prefs = services().prefs();
  for (int32_t racer = 0; racer < keys::kRacerCount; ++racer) prefs.SetInt(keys::RacerPointsKey(racer), 0);
  for (int32_t racer = 0; racer < keys::kRacerCount; ++racer) prefs.SetInt(keys::RacerCountKey(racer), 0);
  prefs.Save();
  GlobalVars::CircuitInTournament = 0;
  // Called on its own, avanzar uses the mode stored earlier, or kModoDefault if none was.
  const bool tournament = prefs.GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTournament;
  services().scenes.LoadAsync(tournament ? "Cars" : "LevelSelect");
}

void SelectModeController::back() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Menu");
}

void RegisterSelectModeController(cr::TypeRegistry& types) {
  types.Register<SelectModeController>("SelectModeController")
      .CR_HANDLER(modoJuego)
      .CR_HANDLER(avanzar)
      .CR_HANDLER(back);
}
