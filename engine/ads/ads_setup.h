#pragma once
// How a runtime gets its ads SDK. The program installs house ads at start-up; a runtime that was never given
// one (a test of some screen) gets house ads with the ads disabled, so every load fails at once and nothing
// waits on a clock.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/ads/ads_sdk.h"

namespace cr {

class Runtime;

// The runtime's SDK (Runtime::ads), made disabled on first use when nobody installed one.
const std::shared_ptr<AdsSdk>& AdsOf(Runtime& runtime);

// Reads the ads settings from the asset "ads.json", `userSettingsFile` and `environment` (the variables of the
// project's product id), logs the one problem if there is one (the ads are then disabled and the game runs on)
// and installs house ads. With `gameClock` a load's latency counts in the game's unscaled time (headless runs).
void InstallHouseAds(Runtime& runtime, const std::filesystem::path& userSettingsFile,
                     const std::map<std::string, std::string>& environment, bool gameClock = false);

}  // namespace cr
