#pragma once
// The ad objects the house SDK hands out. Each keeps only a weak link to its SDK: an ad object the game
// still holds after the runtime ended does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/assets/sprite.h"

namespace cr {

class HouseAds;

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded"

// What the SDK knows of one ad object; touched on the main thread only.
class HouseAdUnit {
 public:
  enum class Phase { New, Loading, Loaded, Failed, Shown, Destroyed };

  HouseAdUnit(std::weak_ptr<HouseAds> sdk, AdFormat format, std::string unitId)
      : sdk_(std::move(sdk)), format_(format), unitId_(std::move(unitId)) {}
  virtual ~HouseAdUnit() = default;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }

  Phase phase = Phase::New;
  uint64_t loadGeneration = 0;  // a load's result counts only for the newest load
  bool showWhenLoaded = false;  // shown while still loading: goes up as soon as it has loaded
  SpritePtr picture;
  AdSize size;  // banners
  AdPosition position = AdPosition::Bottom;

  // The SDK tells the object's owner; rewarded ads have more to tell (see HouseRewardedAd).
  virtual void RaiseLoaded() = 0;
  virtual void RaiseFailedToLoad(const AdError& error) = 0;

 protected:
  std::shared_ptr<HouseAds> sdk() const { return sdk_.lock(); }

 private:
  std::weak_ptr<HouseAds> sdk_;
  AdFormat format_;
  std::string unitId_;
};

class HouseBannerView final : public BannerView,
                              public HouseAdUnit,
                              public std::enable_shared_from_this<HouseBannerView> {
 public:
  using HouseAdUnit::HouseAdUnit;
  void LoadAd(const AdRequest& request) override;
  void Destroy() override;
  // Banner events are not reported: a banner shows itself once loaded.
  void RaiseLoaded() override {}
  void RaiseFailedToLoad(const AdError&) override {}
};

class HouseInterstitialAd final : public InterstitialAd,
                                  public HouseAdUnit,
                                  public std::enable_shared_from_this<HouseInterstitialAd> {
 public:
  using HouseAdUnit::HouseAdUnit;
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void RaiseLoaded() override { OnAdLoaded.Raise(); }
  void RaiseFailedToLoad(const AdError& error) override { OnAdFailedToLoad.Raise(error); }
};

class HouseRewardedAd final : public RewardedAd,
                              public HouseAdUnit,
                              public std::enable_shared_from_this<HouseRewardedAd> {
 public:
  using HouseAdUnit::HouseAdUnit;
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void RaiseLoaded() override { OnAdLoaded.Raise(); }
  void RaiseFailedToLoad(const AdError& error) override { OnAdFailedToLoad.Raise(error); }
};

}  // namespace cr
