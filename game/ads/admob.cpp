/*
 * Shows interstitial, banner and rewarded ads through the ads SDK, from one shared instance that
 * GetInstance creates and ties to the current SDK. Each kind of ad follows the same path: create
 * the ad, attach handlers, start the load, and let the events do the rest. The handlers are kept
 * as members because detaching needs the same handler that was attached. The SDK and the manager
 * are both held weakly by those who call back into them, so a late event after either is gone does
 * nothing.
 */
#include "game/ads/admob.h"

#include "engine/ads/ads_setup.h"
#include "engine/game_services.h"

std::string Admob::APP_ID;
std::string Admob::BANNER_ID;
std::string Admob::INTERSTITIAL_ID;
std::string Admob::REWARDED_ID;
std::shared_ptr<Admob> Admob::sInstance;

Admob::Admob(cr::GameServices& services, std::weak_ptr<cr::AdsSdk> sdk) : services_(services), sdk_(std::move(sdk)) {}

Admob& Admob::GetInstance(cr::GameServices& services) {
  const std::shared_ptr<cr::AdsSdk>& sdk = services.ads();
  // A new instance is made on first use and again whenever the services hold a different SDK; an
  // SDK that has been destroyed locks to null and so differs as well. The SDK is dereferenced
  // right after, so the services must have one by then.
  if (!sInstance || sInstance->sdk_.lock() != sdk) {
    // Has to be owned by a shared_ptr, since the ad handlers are built from weak_from_this().
    sInstance = std::shared_ptr<Admob>(new Admob(services, sdk));
    const cr::AdUnitIds ids = sdk->PublisherIds();
    APP_ID = ids.appId;
    BANNER_ID = ids.bannerId;
    INTERSTITIAL_ID = ids.interstitialId;
    REWARDED_ID = ids.rewardedId;
    sdk->Initialize(APP_ID);
    services.log.Warning("Instancia Admob");
  }
  return *sInstance;
}

// Returns the static state to what a fresh process starts with; the next GetInstance builds an
// instance and fills the ids again.
void Admob::ResetForNewProcess() {
  sInstance.reset();
  APP_ID.clear();
  BANNER_ID.clear();
  INTERSTITIAL_ID.clear();
  REWARDED_ID.clear();
}

// --- interstitials ---

void Admob::InitInterstitial() { mContBetween = 0; }

// Makes the next ShowInterstitialWithCount skip its ad, and the one after it show one.
void Admob::Back() { mContBetween = 1; }

void Admob::AlternateCont() { mContBetween ^= 1; }

// Shows an ad on every second call. From a counter of 0 the first call loads one and leaves 1, the
// second just returns it to 0, and the third loads again.
void Admob::ShowInterstitialWithCount() {
  const int32_t before = mContBetween;
  AlternateCont();
  if (before == 0) LoadInterstitial();
}

void Admob::ShowInterstitial() { LoadInterstitial(); }

void Admob::LoadInterstitial() {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  // The previous interstitial is dropped as it is: its handlers stay attached to it.
  mInterstitialAd = sdk->CreateInterstitialAd(INTERSTITIAL_ID);
  services_.log.Info("Admob no esta cargado, cargamos...");
  // Weak, because this object stores the handlers: a shared pointer inside them would keep it
  // alive for good.
  std::weak_ptr<Admob> self = weak_from_this();
  mOnAdInterstitialLoaded = cr::MakeAdHandler<>([self] {
    if (auto m = self.lock()) m->OnAdLoadedEventHandler();
  });
  mOnAdInterstitialFailedToLoad = cr::MakeAdHandler<const cr::AdError&>([self](const cr::AdError& args) {
    if (auto m = self.lock()) m->OnAdFailedToLoadEventHandler(args);
  });
  mInterstitialAd->OnAdLoaded.Attach(mOnAdInterstitialLoaded);
  mInterstitialAd->OnAdFailedToLoad.Attach(mOnAdInterstitialFailedToLoad);
  // Started after the handlers are attached, so that no event of this load is missed.
  mInterstitialAd->LoadAd(cr::AdRequest{});
}

// Both handlers act on the newest interstitial, whichever one raised the event.
void Admob::OnAdLoadedEventHandler() {
  services_.log.Warning("Show ad");
  if (!mInterstitialAd) return;
  // Detached before showing, so another loaded event from this ad cannot show it twice.
  mInterstitialAd->OnAdLoaded.Detach(mOnAdInterstitialLoaded);
  mInterstitialAd->OnAdFailedToLoad.Detach(mOnAdInterstitialFailedToLoad);
  mInterstitialAd->Show();
}

void Admob::OnAdFailedToLoadEventHandler(const cr::AdError& args) {
  services_.log.Warning("Failed ad: " + args.message);
  if (!mInterstitialAd) return;
  mInterstitialAd->OnAdLoaded.Detach(mOnAdInterstitialLoaded);
  mInterstitialAd->OnAdFailedToLoad.Detach(mOnAdInterstitialFailedToLoad);
}

// --- banner ---

void Admob::ShowBanner() {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  // One banner at a time: the old one is destroyed before its replacement is created.
  if (mBannerView) {
    mBannerView->Destroy();
    mBannerView.reset();
  }
  // The anchored adaptive size is worked out as the phone build does, but the banner keeps the standard
  // 320x50 size.
  const cr::ScreenRect safeArea = services_.device().SafeArea();
  // Falls back to the full screen width when no safe area is reported. A width of 1080 pixels at
  // scale 3 gives 360; a scale of 0 leaves the width in pixels.
  const float screenWidth = safeArea.width > 0 ? safeArea.width : services_.device().ScreenSize().x;
  const float scale = sdk->DeviceScale();
  const int adaptiveWidth = static_cast<int>(scale > 0 ? screenWidth / scale : screenWidth);
  sdk->CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(adaptiveWidth);

  mBannerView = sdk->CreateBannerView(BANNER_ID, cr::AdSize::Banner(), cr::AdPosition::Bottom);
  mBannerView->LoadAd(cr::AdRequest{});
}

// Does nothing without a banner, so repeated calls are harmless.
void Admob::HideBanner() {
  if (!mBannerView) return;
  mBannerView->Destroy();
  mBannerView.reset();
}

// --- rewarded video ---

void Admob::ShowVideoRewardAd(ErrorCallback onError, RewardCallback onAdReward) {
  // Shared by the six handlers below, which keeps both callbacks alive as long as any handler is.
  auto request =
      std::make_shared<RewardRequest>(RewardRequest{std::move(onAdReward), std::move(onError), weak_from_this()});
  if (mIsLoadingVideoReward) return;  // dropped: neither callback will ever run
  auto sdk = sdk_.lock();
  if (!sdk) return;
  mIsVideoFinished = false;
  mRewardedAd = sdk->CreateRewardedAd(REWARDED_ID);

  mOnAdVideoRewardLoaded = cr::MakeAdHandler<>([request] {
    if (auto m = request->manager.lock()) m->OnVideoRewardLoaded(*request);
  });
  mOnAdVideoRewardOpening = cr::MakeAdHandler<>([request] {
    if (auto m = request->manager.lock()) m->OnVideoRewardOpening(*request);
  });
  mOnAdVideoRewardEarnedReward = cr::MakeAdHandler<const cr::Reward&>([request](const cr::Reward& reward) {
    if (auto m = request->manager.lock()) m->OnVideoRewardEarned(*request, reward);
  });
  mOnAdVideoRewardClosed = cr::MakeAdHandler<>([request] {
    if (auto m = request->manager.lock()) m->OnVideoRewardClosed(*request);
  });
  mOnAdVideoRewardFailedToLoad = cr::MakeAdHandler<const cr::AdError&>([request](const cr::AdError& error) {
    if (auto m = request->manager.lock()) m->OnVideoRewardFailedToLoad(*request, error);
  });
  mOnAdVideoRewardFailedToShow = cr::MakeAdHandler<const cr::AdError&>([request](const cr::AdError& error) {
    if (auto m = request->manager.lock()) m->OnVideoRewardFailedToShow(*request, error);
  });

  mRewardedAd->OnAdLoaded.Attach(mOnAdVideoRewardLoaded);
  mRewardedAd->OnAdOpening.Attach(mOnAdVideoRewardOpening);
  mRewardedAd->OnUserEarnedReward.Attach(mOnAdVideoRewardEarnedReward);
  mRewardedAd->OnAdClosed.Attach(mOnAdVideoRewardClosed);
  mRewardedAd->OnAdFailedToLoad.Attach(mOnAdVideoRewardFailedToLoad);
  mRewardedAd->OnAdFailedToShow.Attach(mOnAdVideoRewardFailedToShow);
  mRewardedAd->LoadAd(cr::AdRequest{});
  mIsLoadingVideoReward = true;
}

// Each handler detaches from the newest rewarded ad.
void Admob::OnVideoRewardLoaded(const RewardRequest&) {
  if (!mRewardedAd) return;
  mRewardedAd->Show();
  mRewardedAd->OnAdLoaded.Detach(mOnAdVideoRewardLoaded);
  mRewardedAd->OnAdFailedToLoad.Detach(mOnAdVideoRewardFailedToLoad);
}

void Admob::OnVideoRewardOpening(const RewardRequest&) {
  // Clears what an earlier video left, so a reward found at closing was earned in this one.
  mRewardObtained.reset();
  mIsLoadingVideoReward = true;
  mIsVideoFinished = false;
  if (!mRewardedAd) return;
  mRewardedAd->OnAdOpening.Detach(mOnAdVideoRewardOpening);
  mRewardedAd->OnAdFailedToShow.Detach(mOnAdVideoRewardFailedToShow);
}

// Just records the reward; the caller hears of it from OnVideoRewardClosed, once the ad is off the
// screen.
void Admob::OnVideoRewardEarned(const RewardRequest&, const cr::Reward& reward) {
  mIsVideoFinished = true;
  mRewardObtained = reward;
  if (mRewardedAd) mRewardedAd->OnUserEarnedReward.Detach(mOnAdVideoRewardEarnedReward);
}

// Decides the outcome by mIsVideoFinished: set, the reward callback runs; not set, the player left
// early and neither callback runs here.
void Admob::OnVideoRewardClosed(const RewardRequest& request) {
  mIsLoadingVideoReward = false;
  if (mRewardedAd) mRewardedAd->OnAdClosed.Detach(mOnAdVideoRewardClosed);
  if (mIsVideoFinished) {
    // Both flags are down before the callback, so it can ask for another video without being
    // dropped as still loading.
    mIsVideoFinished = false;
    if (request.onAdReward) request.onAdReward(mRewardObtained.value_or(cr::Reward{}));
  } else if (mRewardedAd) {
    // No reward came, so its handler is still attached and is taken off here.
    mRewardedAd->OnUserEarnedReward.Detach(mOnAdVideoRewardEarnedReward);
  }
}

// Nothing more is expected of an ad that failed to load, so all six handlers come off. The loading
// flag drops before onError runs, which lets the callback try again.
void Admob::OnVideoRewardFailedToLoad(const RewardRequest& request, const cr::AdError& error) {
  mIsLoadingVideoReward = false;
  if (mRewardedAd) {
    mRewardedAd->OnAdLoaded.Detach(mOnAdVideoRewardLoaded);
    mRewardedAd->OnAdFailedToLoad.Detach(mOnAdVideoRewardFailedToLoad);
    mRewardedAd->OnAdOpening.Detach(mOnAdVideoRewardOpening);
    mRewardedAd->OnUserEarnedReward.Detach(mOnAdVideoRewardEarnedReward);
    mRewardedAd->OnAdClosed.Detach(mOnAdVideoRewardClosed);
    mRewardedAd->OnAdFailedToShow.Detach(mOnAdVideoRewardFailedToShow);
  }
  if (request.onError) request.onError(error);
}

// The two load handlers are not in this list because OnVideoRewardLoaded detaches them itself.
void Admob::OnVideoRewardFailedToShow(const RewardRequest& request, const cr::AdError& error) {
  mIsLoadingVideoReward = false;
  if (mRewardedAd) {
    mRewardedAd->OnAdOpening.Detach(mOnAdVideoRewardOpening);
    mRewardedAd->OnUserEarnedReward.Detach(mOnAdVideoRewardEarnedReward);
    mRewardedAd->OnAdClosed.Detach(mOnAdVideoRewardClosed);
    mRewardedAd->OnAdFailedToShow.Detach(mOnAdVideoRewardFailedToShow);
  }
  if (request.onError) request.onError(error);
}
