// The ads settings: the shipped file, then the user's file (this input) over it.
#include "engine/ads/ads_settings.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = crfuzz::Scratch() / "ads.json";
  static cr::Logger log;
  static cr::AssetStore assets(log);
  static bool ready = [] {
    log.SetEcho(false);
    assets.SetRoots({CR_SOURCE_ASSETS});
    return true;
  }();
  (void)ready;
  crfuzz::WriteInput(file, data, size);
  cr::LoadAdsSettings(assets, file, {}, "GAME_ADS_");
  return 0;
}
