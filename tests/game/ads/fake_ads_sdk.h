/*
 * Hands out ad objects that only count their calls, and keeps each one in a list. The list and the
 * caller share ownership, so a test can still inspect an ad, or raise its events, after the caller
 * has let go of it. Loading and showing raise nothing by themselves, which leaves the order of
 * events to the test.
 */
#pragma once
// An ads SDK that records every call and raises events only when a test says so.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"

namespace crtest {

struct FakeBanner final : cr::BannerView {
  std::string unitId;
  cr::AdSize size;
  cr::AdPosition position = cr::AdPosition::Top;
  int loads = 0;
  int destroys = 0;
  void LoadAd(const cr::AdRequest&) override { ++loads; }
  void Destroy() override { ++destroys; }
};

struct FakeInterstitial final : cr::InterstitialAd {
  std::string unitId;
  int loads = 0;
  int shows = 0;
  void LoadAd(const cr::AdRequest&) override { ++loads; }
  void Show() override { ++shows; }
  // Adds up both events: one handler on each gives 2, and 0 means that everything was detached.
  size_t Handlers() const { return OnAdLoaded.HandlerCount() + OnAdFailedToLoad.HandlerCount(); }
};

struct FakeRewarded final : cr::RewardedAd {
  std::string unitId;
  int loads = 0;
  int shows = 0;
  void LoadAd(const cr::AdRequest&) override { ++loads; }
  void Show() override { ++shows; }
  // Covers all six rewarded events, so one handler on each gives 6.
  size_t Handlers() const {
    return OnAdLoaded.HandlerCount() + OnAdFailedToLoad.HandlerCount() + OnAdOpening.HandlerCount() +
           OnUserEarnedReward.HandlerCount() + OnAdClosed.HandlerCount() + OnAdFailedToShow.HandlerCount();
  }
};

class FakeAdsSdk final : public cr::AdsSdk {
 public:
  cr::AdUnitIds ids{"app-1", "banner-1", "interstitial-1", "rewarded-1"};
  float scale = 2;
  std::vector<std::string> initialized;
  mutable std::vector<int> adaptiveWidths;  // asked from a const query
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  std::vector<std::shared_ptr<FakeRewarded>> rewarded;

  // Appends instead of setting a flag, so a second initialisation shows up as a second entry.
  void Initialize(const std::string& appId) override { initialized.push_back(appId); }
  cr::AdUnitIds PublisherIds() const override { return ids; }
  std::shared_ptr<cr::BannerView> CreateBannerView(const std::string& unitId, cr::AdSize size,
                                                   cr::AdPosition position) override {
    auto b = std::make_shared<FakeBanner>();
    b->unitId = unitId;
    b->size = size;
    b->position = position;
    // Lists keep creation order: back() is the newest ad, and the size is the number of requests
    // made so far.
    banners.push_back(b);
    return b;
  }
  std::shared_ptr<cr::InterstitialAd> CreateInterstitialAd(const std::string& unitId) override {
    auto i = std::make_shared<FakeInterstitial>();
    i->unitId = unitId;
    interstitials.push_back(i);
    return i;
  }
  std::shared_ptr<cr::RewardedAd> CreateRewardedAd(const std::string& unitId) override {
    auto r = std::make_shared<FakeRewarded>();
    r->unitId = unitId;
    rewarded.push_back(r);
    return r;
  }
  float DeviceScale() const override { return scale; }
  cr::AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const override {
    // The width asked for is what tests check; the height is a fixed 50 whatever the width.
    adaptiveWidths.push_back(width);
    return {width, 50};
  }
};

}  // namespace crtest
