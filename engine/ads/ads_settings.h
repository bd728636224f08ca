#pragma once
// The ad network's settings: the publisher's ids, the load latency, the fill rate, offline, the reward.
// Read from the asset "ads.json", then a user settings file, then the environment (<PRODUCT>_ADS_<NAME>, as
// CIRCUITRUSH_ADS_LATENCY), each overriding the one before. Every source uses the same names:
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

// The variables' prefix for a product id: "CIRCUITRUSH_ADS_" for "circuitrush" ('-' becomes '_').
std::string AdsEnvironmentPrefix(const std::string& productId);

// `environment` maps variable names ("CIRCUITRUSH_ADS_LATENCY") to values and those with `environmentPrefix`
// are read; `userFile` may be empty.
AdsSettings LoadAdsSettings(const AssetStore& assets, const std::filesystem::path& userFile,
                            const std::map<std::string, std::string>& environment,
                            const std::string& environmentPrefix);

// $XDG_CONFIG_HOME/<id>/ads.json, else ~/.config/<id>/ads.json; empty when neither is set.
std::filesystem::path DefaultUserAdsSettingsPath(const std::string& productId);
// Every variable of this process with the prefix.
std::map<std::string, std::string> AdsEnvironmentOfThisProcess(const std::string& environmentPrefix);

}  // namespace cr
