#pragma once
// The ad network's settings: the publisher's ids, the load latency, the fill rate, offline, the reward.
// Read from the asset "ads.json", then a user settings file, then the environment (CIRCUITRUSH_ADS_<NAME>),
// each overriding the one before. Every source uses the same names:
//   APP_ID, BANNER_ID, INTERSTITIAL_ID, REWARDED_ID   text, required (the ids have no value in code)
//   LATENCY        seconds a load takes, 0 to 60 (default 0.5)
//   FILL_RATE      share of loads that get an ad, 0 to 1 (default 1)
//   OFFLINE        true: every load fails as if there were no connection (default false)
//   REWARD_TYPE    text (default "Reward"), REWARD_AMOUNT a number above 0 (default 1)
// A missing asset file, an unreadable or malformed file or a bad value leaves the ads disabled, with one
// message naming the file (or variable) and the setting. A user file that does not exist is fine.
#include <filesystem>
#include <map>
#include <string>

#include "engine/ads/ads_sdk.h"

namespace cr {

class AssetStore;

struct AdsSettings {
  AdUnitIds ids;
  double latencySeconds = 0.5;
  double fillRate = 1.0;
  bool offline = false;
  Reward reward{"Reward", 1};

  bool enabled = false;
  std::string problem;  // why the ads are disabled; empty when enabled

  static AdsSettings Disabled(std::string why);
};

// `environment` maps variable names ("CIRCUITRUSH_ADS_LATENCY") to values; `userFile` may be empty.
AdsSettings LoadAdsSettings(const AssetStore& assets, const std::filesystem::path& userFile,
                            const std::map<std::string, std::string>& environment);

// $XDG_CONFIG_HOME/circuitrush/ads.json, else ~/.config/circuitrush/ads.json; empty when neither is set.
std::filesystem::path DefaultUserAdsSettingsPath();
// Every CIRCUITRUSH_ADS_* variable of this process.
std::map<std::string, std::string> AdsEnvironmentOfThisProcess();

}  // namespace cr
