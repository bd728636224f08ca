/*
 * Keeps three on/off switches in step with their pictures. Start draws the pictures from the
 * current values, and each switch handler flips its value, stores it and redraws. Sound and
 * vibration live in GlobalVars with a copy in the save store, while the ghost flag lives in the
 * services' settings and goes out through SaveSettings.
 */
#include "game/frontend/setts_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/ui/image.h"
#include "game/ads/admob.h"
#include "game/frontend/key_bindings_page.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

namespace {

// An image reference that resolves to nothing is skipped, so a scene may leave a picture out.
void Show(const Ref<Image>& image, const SpritePtr& sprite) {
  if (Image* i = image.Get()) i->sprite = sprite;
}

}  // namespace

void SettsController::Start() {
  Admob& ads = Admob::GetInstance(services());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  Show(sound, GlobalVars::sound ? soundON : soundOFF);
  Show(vib, GlobalVars::vib ? vibON : vibOFF);
  Show(ghost, services().settings.ghost ? ghostON : ghostOFF);
}

void SettsController::Update() {
  if (services().input.BackPressed()) onBack();
}

void SettsController::onSound() {
  GlobalVars::sound = !GlobalVars::sound;
  services().prefs().SetInt(keys::kSound, GlobalVars::sound ? keys::kOn : 0);
  Show(sound, GlobalVars::sound ? soundON : soundOFF);
}

void SettsController::onVib() {
  GlobalVars::vib = !GlobalVars::vib;
  services().prefs().SetInt(keys::kVib, GlobalVars::vib ? keys::kOn : 0);
  Show(vib, GlobalVars::vib ? vibON : vibOFF);
}

void SettsController::onGhost() {
  services().settings.ghost = !services().settings.ghost;
  services().SaveSettings();
  Show(ghost, services().settings.ghost ? ghostON : ghostOFF);
}

void SettsController::onBack() {
  // The page gets the press first: a true result means it used the press up, so the scene stays
  // and Admob is not told.
  if (KeyBindingsPage* page = controlsPage.Get(); page && page->Back()) return;
  Admob::GetInstance(services()).Back();
  services().scenes.LoadAsync("Menu");
}

void RegisterSettsController(TypeRegistry& types) {
  types.Register<SettsController>("SettsController")
      .CR_FIELD(sound)
      .CR_FIELD(vib)
      .CR_FIELD(soundON)
      .CR_FIELD(soundOFF)
      .CR_FIELD(vibON)
      .CR_FIELD(vibOFF)
      .CR_FIELD(ghost)
      .CR_FIELD(ghostON)
      .CR_FIELD(ghostOFF)
      .CR_FIELD(controlsPage)
      .CR_HANDLER(onSound)
      .CR_HANDLER(onVib)
      .CR_HANDLER(onGhost)
      .CR_HANDLER(onBack);
}
