#pragma once
// The ads SDK of the desktop build: house ads from local pictures, never the network.
//
// A load is decided on the main thread (ads disabled, unknown unit, offline, missing picture, no fill) and
// finishes on the worker thread after the latency setting; its result, like every event, is posted to the
// runtime's main-thread queue and raised there. On the game's clock (headless runs, whose frames are virtual)
// the latency is counted in the game's unscaled time instead and the load finishes at the end of the frame
// that reaches it, so a run and its ads repeat exactly from the same script and seed. A loaded banner shows at its edge, 320x50, until destroyed.
// A shown interstitial covers the screen with its picture and a close button that works after 2 s; a shown
// rewarded ad counts down 5 s, reports the reward and offers close (closed earlier, it earns nothing).
// While a full-screen ad is up the game gets no keys and no pointer events (Input and EventSystem blocked);
// the ad's own canvas still gets its pointers, and its close answers Escape, Enter and the pad's B and A.
//
// Show on an ad still loading shows it as soon as it has loaded. Show is refused for an ad that failed,
// was already shown, or while another full-screen ad is up: a rewarded ad reports failed-to-show, an
// interstitial (which has no such event) logs why.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_overlay.h"
#include "engine/ads/ad_worker.h"
#include "engine/ads/ads_sdk.h"
#include "engine/ads/ads_settings.h"
#include "engine/ads/house_ad_units.h"
#include "engine/core/random.h"

namespace cr {

class Runtime;

class HouseAds final : public AdsSdk, public std::enable_shared_from_this<HouseAds> {
 public:
  static constexpr double kInterstitialCloseDelay = 2.0;
  static constexpr double kRewardSeconds = 5.0;
  static constexpr const char* kBannerPicture = "ads/banner.png";
  static constexpr const char* kInterstitialPicture = "ads/interstitial.png";
  static constexpr const char* kRewardedPicture = "ads/rewarded.png";

  // The SDK of `runtime`, hooked into its frame loop. The runtime owns it (Runtime::ads); one still held
  // elsewhere when the runtime ends goes quiet: its worker stops and it touches the runtime no more.
  static std::shared_ptr<HouseAds> Create(Runtime& runtime, AdsSettings settings);
  ~HouseAds() override;  // joins the worker; loads under way never report

  // --- AdsSdk ---
  void Initialize(const std::string& appId) override;
  AdUnitIds PublisherIds() const override { return settings_.ids; }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
  float DeviceScale() const override;
  AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const override;

  // --- what is on screen, for the driver and tests ---
  struct BannerStatus {
    std::string unitId;
    std::string state;  // "loading", "shown", "failed", "new"
    AdSize size;
  };
  struct FullScreenStatus {
    AdFormat format;
    std::string unitId;
    double shownSeconds = 0;
    bool closeActive = false;
    bool rewardEarned = false;
  };
  // The newest banner view that is not destroyed.
  std::optional<BannerStatus> banner() const;
  std::optional<FullScreenStatus> fullScreen() const;
  // Interstitials and rewarded ads whose load is under way.
  int FullScreenLoads() const;
  const AdsSettings& settings() const { return settings_; }
  int initializeCount() const { return initializeCount_; }

  // Counts the latency in the runtime's unscaled time rather than in real time (see above).
  void UseGameClock(bool on) { gameClock_ = on; }
  bool usesGameClock() const { return gameClock_; }

  // The close button's action: ends the full-screen ad when its close is active.
  void PressClose();

  // --- used by the ad objects ---
  void Load(const std::shared_ptr<HouseAdUnit>& unit);
  void Show(const std::shared_ptr<HouseAdUnit>& unit);
  void DestroyBanner(HouseAdUnit& unit);

 private:
  HouseAds(Runtime& runtime, AdsSettings settings);
  struct RuntimeLink;
  void RuntimeEnded();
  struct OnScreen {
    std::shared_ptr<HouseAdUnit> unit;
    double shownSeconds = 0;
    int64_t shownFrame = 0;
    bool rewardEarned = false;
  };

  // Why this load gets no ad, or empty when it fills. Loads the ad's picture on the way.
  std::string Decide(HouseAdUnit& unit);
  void Finish(const std::shared_ptr<HouseAdUnit>& unit, uint64_t generation, const std::string& failure);
  void Present(const std::shared_ptr<HouseAdUnit>& unit);
  void Refuse(const std::shared_ptr<HouseAdUnit>& unit, const std::string& why);
  bool CloseActive() const;
  // Once per frame: the reward countdown, then the overlay and the input block.
  void Tick();
  void Refresh();
  template <class Unit>
  std::shared_ptr<Unit> Track(std::shared_ptr<Unit> unit);
  // Hands an event to the main thread, where it is raised unless this SDK ended first.
  void PostEvent(std::function<void(HouseAds&)> event);

  Runtime& runtime_;
  AdsSettings settings_;
  Random fillDraws_;  // its own draws, so ads never change the game's random sequence
  int initializeCount_ = 0;
  std::vector<std::weak_ptr<HouseAdUnit>> units_;  // every ad object handed out, in creation order
  std::optional<OnScreen> onScreen_;
  AdOverlay overlay_;
  bool blocking_ = false;
  bool runtimeEnded_ = false;
  bool gameClock_ = false;
  // Loads waiting out their latency on the game's clock: when (unscaled time), and the result to post.
  std::vector<std::pair<double, std::function<void(HouseAds&)>>> dueOnGameClock_;
  AdWorker worker_;  // last: joined first, while everything it could reach still exists
};

}  // namespace cr
