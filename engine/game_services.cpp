#include "engine/game_services.h"

#include "engine/ads/ads_setup.h"
#include "engine/runtime.h"

namespace cr {

GameServices::GameServices(Runtime& runtime)
    : log(runtime.log),
      time(runtime.time),
      input(runtime.input),
      random(runtime.random),
      project(runtime.project),
      scenes(runtime.scenes),
      audio(runtime.audio),
      settings(runtime.settings),
      runtime_(runtime) {}

SaveStore& GameServices::prefs() const { return runtime_.prefs(); }
DeviceServices& GameServices::device() const { return runtime_.device(); }
const std::shared_ptr<AdsSdk>& GameServices::ads() const { return AdsOf(runtime_); }
bool GameServices::SaveSettings() const { return runtime_.SaveSettings(); }
void GameServices::Quit() const { runtime_.Quit(); }

}  // namespace cr
