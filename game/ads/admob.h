#pragma once
// The ad manager: the game's only way to the ads SDK. A plain class with one instance for the whole run,
// across scene changes. It keeps one banner at the bottom of the screen, asks for an interstitial on every
// second counted screen change (a back operation skips one) and runs rewarded videos for the garage,
// reporting their outcome through two callbacks. Everything runs on the main thread: the SDK raises its
// events there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ads_sdk.h"

namespace cr {
class GameServices;
}

class Admob : public std::enable_shared_from_this<Admob> {
 public:
  // The publisher's ids, set when the class is first used (deployment settings: the ads settings file).
  static std::string APP_ID;
  static std::string BANNER_ID;
  static std::string INTERSTITIAL_ID;
  static std::string REWARDED_ID;

  using ErrorCallback = std::function<void(const cr::AdError&)>;
  using RewardCallback = std::function<void(const cr::Reward&)>;

  // The single instance; the first call makes it and initialises the SDK. A behaviour passes services().
  static Admob& GetInstance(cr::GameServices& services);

  // The next counted request loads an interstitial.
  void InitInterstitial();
  // Counted request: loads and shows an interstitial on every second call.
  void ShowInterstitialWithCount();
  // Loads and shows an interstitial now.
  void ShowInterstitial();
  // The next counted request loads none.
  void Back();
  // Replaces the banner with a new one at the bottom of the screen.
  void ShowBanner();
  void HideBanner();
  // Loads and shows a rewarded video. Accepted (no request under way): exactly one of onAdReward (the video
  // closed after the reward was earned), onError (it failed to load or to show), or nothing (closed early).
  // Dropped (a request under way): nothing, ever. Either callback may be empty.
  void ShowVideoRewardAd(ErrorCallback onError, RewardCallback onAdReward);

  // Forgets the instance, as at the start of a new process (tests). A runtime with another SDK than the
  // instance's also starts afresh, so an instance never outlives the runtime it was made for.
  static void ResetForNewProcess();

  Admob(const Admob&) = delete;
  Admob& operator=(const Admob&) = delete;

 private:
  // One ShowVideoRewardAd call: its six handlers are bound to it, so its events reach its callbacks.
  struct RewardRequest {
    RewardCallback onAdReward;
    ErrorCallback onError;
    std::weak_ptr<Admob> manager;
  };

  Admob(cr::GameServices& services, std::weak_ptr<cr::AdsSdk> sdk);

  void LoadInterstitial();
  void OnAdLoadedEventHandler();
  void OnAdFailedToLoadEventHandler(const cr::AdError& args);
  void AlternateCont();

  void OnVideoRewardLoaded(const RewardRequest& request);
  void OnVideoRewardOpening(const RewardRequest& request);
  void OnVideoRewardEarned(const RewardRequest& request, const cr::Reward& reward);
  void OnVideoRewardClosed(const RewardRequest& request);
  void OnVideoRewardFailedToLoad(const RewardRequest& request, const cr::AdError& error);
  void OnVideoRewardFailedToShow(const RewardRequest& request, const cr::AdError& error);

  static std::shared_ptr<Admob> sInstance;

  std::shared_ptr<cr::InterstitialAd> mInterstitialAd;
  int32_t mContBetween = 0;
  cr::AdHandler<> mOnAdInterstitialLoaded;
  cr::AdHandler<const cr::AdError&> mOnAdInterstitialFailedToLoad;
  std::shared_ptr<cr::BannerView> mBannerView;
  std::shared_ptr<cr::RewardedAd> mRewardedAd;
  bool mIsLoadingVideoReward = false;
  bool mIsVideoFinished = false;
  std::optional<cr::Reward> mRewardObtained;
  cr::AdHandler<> mOnAdVideoRewardLoaded;
  cr::AdHandler<> mOnAdVideoRewardOpening;
  cr::AdHandler<const cr::AdError&> mOnAdVideoRewardFailedToLoad;
  cr::AdHandler<> mOnAdVideoRewardClosed;
  cr::AdHandler<const cr::AdError&> mOnAdVideoRewardFailedToShow;
  cr::AdHandler<const cr::Reward&> mOnAdVideoRewardEarnedReward;

  cr::GameServices& services_;     // the log and the screen
  std::weak_ptr<cr::AdsSdk> sdk_;  // owned by the runtime
};
