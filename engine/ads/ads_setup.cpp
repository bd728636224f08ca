/*
 * Fills Runtime::ads with a HouseAds object, either configured at start-up or created disabled on
 * first request, so callers of AdsOf need no null check.
 */
#include "engine/ads/ads_setup.h"

#include "engine/ads/ads_settings.h"
#include "engine/ads/house_ads.h"
#include "engine/runtime.h"

namespace cr {

const std::shared_ptr<AdsSdk>& AdsOf(Runtime& runtime) {
  if (!runtime.ads) runtime.ads = HouseAds::Create(runtime, AdsSettings::Disabled("this run set up no ads"));
  return runtime.ads;
}

void InstallHouseAds(Runtime& runtime, const std::filesystem::path& userSettingsFile,
                     const std::map<std::string, std::string>& environment, bool gameClock) {
  AdsSettings settings =
      LoadAdsSettings(runtime.assets, userSettingsFile, environment, AdsEnvironmentPrefix(runtime.project.product.id));
  if (!settings.enabled) runtime.log.Error("ads: " + settings.problem + "; ads are disabled");
  auto ads = HouseAds::Create(runtime, std::move(settings));
  // Load picks its clock when it is called, so this is set before the SDK becomes reachable
  // through the runtime.
  ads->UseGameClock(gameClock);
  runtime.ads = std::move(ads);
}

}  // namespace cr
