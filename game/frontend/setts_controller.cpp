#include "game/frontend/setts_controller.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

namespace {

void Show(const Ref<Image>& image, const SpritePtr& sprite) {
  if (Image* i = image.Get()) i->sprite = sprite;
}

}  // namespace

void SettsController::Start() {
  Admob& ads = Admob::GetInstance(runtime());
  ads.ShowBanner();
  ads.ShowInterstitialWithCount();
  Show(sound, GlobalVars::sound ? soundON : soundOFF);
  Show(vib, GlobalVars::vib ? vibON : vibOFF);
}

void SettsController::Update() {
  if (runtime().input.BackPressed()) onBack();
}

void SettsController::onSound() {
  GlobalVars::sound = !GlobalVars::sound;
  runtime().prefs().SetInt(keys::kSound, GlobalVars::sound ? keys::kOn : 0);
  Show(sound, GlobalVars::sound ? soundON : soundOFF);
}

void SettsController::onVib() {
  GlobalVars::vib = !GlobalVars::vib;
  runtime().prefs().SetInt(keys::kVib, GlobalVars::vib ? keys::kOn : 0);
  Show(vib, GlobalVars::vib ? vibON : vibOFF);
}

void SettsController::onBack() {
  Admob::GetInstance(runtime()).Back();
  runtime().scenes.LoadAsync("Menu");
}

void RegisterSettsController(TypeRegistry& types) {
  types.Register<SettsController>("SettsController")
      .Field("sound", &SettsController::sound)
      .Field("vib", &SettsController::vib)
      .Field("soundON", &SettsController::soundON)
      .Field("soundOFF", &SettsController::soundOFF)
      .Field("vibON", &SettsController::vibON)
      .Field("vibOFF", &SettsController::vibOFF)
      .Handler("onSound", &SettsController::onSound)
      .Handler("onVib", &SettsController::onVib)
      .Handler("onBack", &SettsController::onBack);
}
