/*
 * Pairs three lists by index: entry i of logros gets its sprite from entry i of activos or locked,
 * depending on the saved key for achievement i. The choice is made once in Start, so a key changed
 * later shows only when the scene is started again.
 */
#include "game/frontend/controls_controller.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/image.h"
#include "game/ads/admob.h"
#include "game/state/save_keys.h"

using namespace cr;

void ControlsController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  cargar();
}

void ControlsController::Update() {
  if (services().input.BackPressed()) onBack();
}

void ControlsController::cargar() {
  const SaveStore& prefs = services().prefs();
  for (size_t i = 0; i < logros.size(); ++i) {
    const bool earned =
        prefs.GetInt(keys::AchievementKey(static_cast<int32_t>(i)), keys::kAchievementDefault) == keys::kOn;
    if (Image* tile = logros[i].Get()) tile->sprite = earned ? activos[i] : locked[i];
  }
}

void ControlsController::onBack() {
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Menu");
}

void RegisterControlsController(TypeRegistry& types) {
  types.Register<ControlsController>("ControlsController")
      .CR_FIELD(logros)
      .CR_FIELD(activos)
      .CR_FIELD(locked)
      .CR_HANDLER(onBack)
      .Check([](const ControlsController& c, std::string& field) -> std::string {
        // cargar indexes both picture lists by positions in logros without a bounds test, so
        // neither may be shorter; longer ones pass. With 5 images, 5 activos and 4 locked, the
        // field reported is "locked".
        if (c.activos.size() < c.logros.size() || c.locked.size() < c.logros.size()) {
          field = c.activos.size() < c.logros.size() ? "activos" : "locked";
          return "needs a picture for each of the " + std::to_string(c.logros.size()) + " images of logros";
        }
        return "";
      });
}
