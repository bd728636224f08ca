/*
 * Plays the part of an ad network using pictures from the game's own assets. Load settles the
 * outcome at once through Decide, and the result reaches Finish through the main-thread queue
 * after the latency. Show and Finish lead to Present, which puts one full-screen ad in onScreen_;
 * Tick advances its countdown at each frame end. Refresh derives the overlay, the input block and
 * the game's suspension from onScreen_ and units_, so code that changes either calls it
 * afterwards. Once runtimeEnded_ is set, runtime_ must no longer be used.
 */
#include "engine/ads/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace cr {

namespace {

const char* PictureFor(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return HouseAds::kBannerPicture;
    case AdFormat::Interstitial:
      return HouseAds::kInterstitialPicture;
    case AdFormat::Rewarded:
      return HouseAds::kRewardedPicture;
  }
  return "";
}

// Returns a reference into `ids`, so the result is valid only as long as the settings it came
// from.
const std::string& ConfiguredUnit(const AdUnitIds& ids, AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return ids.bannerId;
    case AdFormat::Interstitial:
      return ids.interstitialId;
    case AdFormat::Rewarded:
      return ids.rewardedId;
  }
  return ids.bannerId;
}

// Rounds up, so 2.2 seconds left reads "3" and the text does not reach 0 while time remains. The
// small subtraction keeps a rounding error such as 3.0000000005 from showing as 4.
std::string WholeSeconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds - 1e-9))); }

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "";
}

// --- the ad objects ---

void HouseBannerView::LoadAd(const AdRequest&) {
  // The SDK receives a shared pointer, and the pending result holds it, so an ad the game drops
  // while loading still exists when Finish runs.
  if (auto s = sdk()) s->Load(shared_from_this());
}
void HouseBannerView::Destroy() {
  if (auto s = sdk()) s->DestroyBanner(*this);
  // DestroyBanner has already set this if the SDK is alive; the line covers a banner whose SDK is
  // gone.
  phase = Phase::Destroyed;
}
void HouseInterstitialAd::LoadAd(const AdRequest&) {
  if (auto s = sdk()) s->Load(shared_from_this());
}
void HouseInterstitialAd::Show() {
  if (auto s = sdk()) s->Show(shared_from_this());
}
void HouseRewardedAd::LoadAd(const AdRequest&) {
  if (auto s = sdk()) s->Load(shared_from_this());
}
void HouseRewardedAd::Show() {
  if (auto s = sdk()) s->Show(shared_from_this());
}

// --- the SDK ---

// Lives in the runtime's frame hooks, so it ends with the runtime.
struct HouseAds::RuntimeLink {
  explicit RuntimeLink(std::weak_ptr<HouseAds> s) : sdk(std::move(s)) {}
  // Destroying a copy would report the end of the runtime while it still runs, so there is exactly
  // one link object per SDK.
  RuntimeLink(const RuntimeLink&) = delete;
  RuntimeLink& operator=(const RuntimeLink&) = delete;
  std::weak_ptr<HouseAds> sdk;
  ~RuntimeLink() {
    if (auto s = sdk.lock()) s->RuntimeEnded();
  }
};

// The callbacks are wired here and not in the constructor because a weak link can be taken only
// once a shared pointer owns the object.
std::shared_ptr<HouseAds> HouseAds::Create(Runtime& runtime, AdsSettings settings) {
  std::shared_ptr<HouseAds> sdk(new HouseAds(runtime, std::move(settings)));
  std::weak_ptr<HouseAds> weak = sdk;
  // The close button lives in a scene and may outlive this SDK: it holds a weak link.
  sdk->overlay_.SetCloseAction([weak] {
    if (auto s = weak.lock()) s->PressClose();
  });
  // A std::function must be copyable, so the link sits behind a shared pointer, and its destructor
  // runs when the last copy of the hook goes. If the SDK was replaced earlier, the lock fails and
  // the hook does nothing.
  runtime.frameEndHooks.push_back([link = std::make_shared<RuntimeLink>(weak)] {
    if (auto s = link->sdk.lock()) s->Tick();
  });
  return sdk;
}

HouseAds::HouseAds(Runtime& runtime, AdsSettings settings) : runtime_(runtime), settings_(std::move(settings)) {}

HouseAds::~HouseAds() {
  // The runtime is already going away in this case, so nothing below may reach through runtime_.
  if (runtimeEnded_) return;
  // Replaced while the game runs (tests): take the ads off the screen and give the input back.
  overlay_.Sync(runtime_.activeScene(), std::nullopt, std::nullopt);
  // The block is lifted only if this SDK set it.
  if (blocking_) {
    runtime_.input.SetBlocked(false);
    runtime_.SetGameSuspended(false);
    if (Scene* scene = runtime_.activeScene())
      if (EventSystem* events = scene->FindService<EventSystem>()) events->SetBlocked(false);
  }
}

// Called from the destructor of RuntimeLink. Pending loads and the ad on screen are dropped
// without raising events, and the flag makes later calls on ad objects do nothing.
void HouseAds::RuntimeEnded() {
  runtimeEnded_ = true;
  worker_.Stop();
  dueOnGameClock_.clear();
  onScreen_.reset();
}

void HouseAds::Initialize(const std::string& appId) {
  ++initializeCount_;
  if (runtimeEnded_) return;
  // A different app id is only logged. Loads still go ahead, because Decide compares unit ids and
  // not the app id.
  if (settings_.enabled && appId != settings_.ids.appId)
    runtime_.log.Warning("ads: initialised with app id '" + appId + "', but the ads settings name '" +
                         settings_.ids.appId + "'");
}

template <class Unit>
std::shared_ptr<Unit> HouseAds::Track(std::shared_ptr<Unit> unit) {
  // Links to dead ads are cleared out on each creation, which keeps the list from growing. New
  // units go to the back, and Refresh and banner() rely on that to find the newest first. The list
  // holds weak links, so a banner the game lets go of leaves the screen at the next Refresh.
  std::erase_if(units_, [](const std::weak_ptr<HouseAdUnit>& u) { return u.expired(); });
  units_.push_back(unit);
  return unit;
}

std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<HouseBannerView>(weak_from_this(), AdFormat::Banner, unitId);
  banner->size = size;
  banner->position = position;
  return Track(std::move(banner));
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitialAd(const std::string& unitId) {
  return Track(std::make_shared<HouseInterstitialAd>(weak_from_this(), AdFormat::Interstitial, unitId));
}

std::shared_ptr<RewardedAd> HouseAds::CreateRewardedAd(const std::string& unitId) {
  return Track(std::make_shared<HouseRewardedAd>(weak_from_this(), AdFormat::Rewarded, unitId));
}

float HouseAds::DeviceScale() const { return runtimeEnded_ ? 1.f : CanvasFrame::ForDevice(runtime_.device()).scale; }

AdSize HouseAds::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const {
  if (width <= 0) return {0, 0};
  if (runtimeEnded_) return {width, AdSize::Banner().height};
  // As the phone SDKs do: 15% of the screen height, kept between the small and the large banner.
  const CanvasFrame frame = CanvasFrame::ForDevice(runtime_.device());
  // A screen 500 units high gives 75. At 300 units the result 45 is raised to 50, and at 800 units
  // 120 is cut to 90.
  const int height = static_cast<int>(std::lround(frame.size.y * 0.15f));
  return {width, std::clamp(height, 50, 90)};
}

// Puts the event on the main-thread queue instead of running handlers inside the call that caused
// it. An event whose SDK is gone by the time the queue gets to it is dropped.
void HouseAds::PostEvent(std::function<void(HouseAds&)> event) {
  if (runtimeEnded_) return;
  std::weak_ptr<HouseAds> weak = weak_from_this();
  runtime_.mainThread.Post([weak, event = std::move(event)] {
    if (auto s = weak.lock()) event(*s);
  });
}

// Returns the reason for failure, or an empty string when the ad can be served, in which case
// unit.picture has been set. The fill draw comes last, so loads that fail for another reason do
// not use up a draw.
std::string HouseAds::Decide(HouseAdUnit& unit) {
  if (!settings_.enabled) return "ads are disabled: " + settings_.problem;
  if (unit.unitId() != ConfiguredUnit(settings_.ids, unit.format()))
    return std::string("unknown ") + AdFormatName(unit.format()) + " ad unit '" + unit.unitId() + "'";
  if (settings_.offline || !runtime_.device().IsInternetAvailable()) return "no internet connection";
  std::string error;
  unit.picture = runtime_.assets.LoadSprite(PictureFor(unit.format()), error);
  if (!unit.picture) return "no ad to serve: " + error;
  // A draw of 0.2 against a rate of 0.25 fills, while a draw of 0.25 does not. The comparison is
  // strict so that at rate 0 even a draw of 0 gets no ad. At rate 1 no draw is taken.
  if (settings_.fillRate < 1 && !(fillDraws_.Value() < settings_.fillRate)) return "no fill";
  return {};
}

void HouseAds::Load(const std::shared_ptr<HouseAdUnit>& unit) {
  if (runtimeEnded_ || unit->phase == HouseAdUnit::Phase::Destroyed) return;
  if (onScreen_ && onScreen_->unit == unit) return;  // on screen: a reload would pull it from under the user
  unit->phase = HouseAdUnit::Phase::Loading;
  // Raising the generation makes earlier loads stale. If Load is called twice, the first result
  // carries 1 while the unit stands at 2, and Finish ignores it.
  const uint64_t generation = ++unit->loadGeneration;
  // The outcome is fixed at the moment of the request; a connection lost or regained during the
  // latency does not change it.
  std::string failure = Decide(*unit);

  auto finish = [unit, generation, failure](HouseAds& s) { s.Finish(unit, generation, failure); };
  if (!settings_.enabled) {
    PostEvent(std::move(finish));  // nothing to wait for
    return;
  }
  if (gameClock_) {
    // With a latency of 0.5, a load at 10.0 becomes due at 10.5, and Tick posts it at the end of
    // the first frame that reaches that time.
    dueOnGameClock_.emplace_back(runtime_.time.unscaledTime + settings_.latencySeconds, std::move(finish));
    return;
  }
  // The worker only waits out the latency and hands the result over; it keeps no share of the ad.
  std::weak_ptr<HouseAds> weak = weak_from_this();
  // The worker gets the address of the queue and a weak link instead of `this`, so the SDK's state
  // is touched only in the callback that the queue runs.
  MainThreadQueue* queue = &runtime_.mainThread;
  worker_.After(settings_.latencySeconds, [queue, weak, finish = std::move(finish)]() mutable {
    queue->Post([weak, finish = std::move(finish)] {
      if (auto s = weak.lock()) finish(*s);
    });
  });
}

void HouseAds::Finish(const std::shared_ptr<HouseAdUnit>& unit, uint64_t generation, const std::string& failure) {
  // Drops the result of a superseded load, and also that of a banner destroyed while it was
  // loading.
  if (unit->loadGeneration != generation || unit->phase != HouseAdUnit::Phase::Loading) return;
  if (!failure.empty()) {
    unit->phase = HouseAdUnit::Phase::Failed;
    // A show requested during this load ends with it; otherwise a later load would put the ad up
    // unasked.
    unit->showWhenLoaded = false;
    // Nobody listens to a banner's events: say why it is missing.
    if (unit->format() == AdFormat::Banner)
      runtime_.log.Info("ads: banner '" + unit->unitId() + "' failed to load: " + failure);
    // Raised last, because a handler may call Load again at once and nothing after this may
    // overwrite the new phase.
    unit->RaiseFailedToLoad(AdError{failure});
    return;
  }
  // Set before the event, so a handler that calls Show from OnAdLoaded finds the ad ready.
  unit->phase = HouseAdUnit::Phase::Loaded;
  unit->RaiseLoaded();
  // The phase is tested again because the handler may already have shown the ad or started another
  // load.
  if (unit->showWhenLoaded && unit->phase == HouseAdUnit::Phase::Loaded) {
    unit->showWhenLoaded = false;
    Present(unit);
  }
  // A loaded banner needs no Show; Refresh picks it up from its phase.
  if (unit->format() == AdFormat::Banner) Refresh();
}

void HouseAds::Show(const std::shared_ptr<HouseAdUnit>& unit) {
  if (runtimeEnded_) return;
  switch (unit->phase) {
    // The request is remembered and Finish carries it out. If the load fails, the owner hears of
    // it through the load failure event.
    case HouseAdUnit::Phase::Loading:
      unit->showWhenLoaded = true;
      return;
    case HouseAdUnit::Phase::Loaded:
      Present(unit);
      return;
    case HouseAdUnit::Phase::Shown:
      Refuse(unit, "the ad was already shown");
      return;
    // Covers ads never loaded as well as those whose load failed.
    default:
      Refuse(unit, "the ad has not loaded");
      return;
  }
}

void HouseAds::Present(const std::shared_ptr<HouseAdUnit>& unit) {
  // A refused ad stays Loaded, so it can still be shown once the other one has been closed.
  if (onScreen_) return Refuse(unit, "another full-screen ad is on screen");
  unit->phase = HouseAdUnit::Phase::Shown;
  // The frame number is kept so that Tick leaves out the frame in which the ad came up.
  onScreen_ = OnScreen{unit, 0, runtime_.time.frameCount, false};
  if (auto rewarded = std::dynamic_pointer_cast<HouseRewardedAd>(unit))
    PostEvent([rewarded](HouseAds&) { rewarded->OnAdOpening.Raise(); });
  Refresh();
}

// Only rewarded ads have an event for a failed show; for an interstitial the reason goes to the
// log. The posted closure holds the ad until its handlers have run.
void HouseAds::Refuse(const std::shared_ptr<HouseAdUnit>& unit, const std::string& why) {
  if (auto rewarded = std::dynamic_pointer_cast<HouseRewardedAd>(unit)) {
    PostEvent([rewarded, why](HouseAds&) { rewarded->OnAdFailedToShow.Raise(AdError{why}); });
    return;
  }
  runtime_.log.Info(std::string("ads: ") + AdFormatName(unit->format()) + " '" + unit->unitId() +
                    "' not shown: " + why);
}

void HouseAds::DestroyBanner(HouseAdUnit& unit) {
  // The phase changes before Refresh, which then falls back to the next newest loaded banner or
  // clears the picture.
  unit.phase = HouseAdUnit::Phase::Destroyed;
  Refresh();
}

// Refresh draws the button from this test and PressClose obeys the same one, so a button shown as
// inactive cannot close the ad.
bool HouseAds::CloseActive() const {
  if (!onScreen_) return false;
  // A rewarded ad may be closed at any time; closed before the countdown ends, it pays nothing.
  return onScreen_->unit->format() == AdFormat::Rewarded || onScreen_->shownSeconds >= kInterstitialCloseDelay;
}

void HouseAds::PressClose() {
  if (!CloseActive()) return;
  // The unit is taken out before the reset because its close event is still to be raised. Its
  // phase stays Shown, so another Show is refused until it is loaded again.
  std::shared_ptr<HouseAdUnit> unit = std::move(onScreen_->unit);
  onScreen_.reset();
  if (auto rewarded = std::dynamic_pointer_cast<HouseRewardedAd>(unit))
    PostEvent([rewarded](HouseAds&) { rewarded->OnAdClosed.Raise(); });
  Refresh();
}

void HouseAds::Tick() {
  if (runtimeEnded_) return;
  // Keys first, against the ad as the player saw it during this frame.
  overlay_.HandleKeys(runtime_.input.strokes());
  // In the order they were asked for, so two loads due on one frame report in that order every run.
  for (auto it = dueOnGameClock_.begin(); it != dueOnGameClock_.end();) {
    // The tolerance absorbs rounding in summed frame times: a load due at 10.5 counts as due at
    // 10.4999999995.
    if (it->first > runtime_.time.unscaledTime + 1e-9) {
      ++it;
      continue;
    }
    PostEvent(std::move(it->second));
    it = dueOnGameClock_.erase(it);
  }
  // An ad shown in frame 100 starts counting at the end of frame 101, so time that passed before
  // it was visible is not credited.
  if (onScreen_ && runtime_.time.frameCount > onScreen_->shownFrame) {
    onScreen_->shownSeconds += runtime_.time.unscaledDeltaTime;
    if (onScreen_->unit->format() == AdFormat::Rewarded && !onScreen_->rewardEarned &&
        onScreen_->shownSeconds >= kRewardSeconds) {
      // Set before posting, so the reward is paid once per showing however long the ad stays up.
      onScreen_->rewardEarned = true;
      auto rewarded = std::dynamic_pointer_cast<HouseRewardedAd>(onScreen_->unit);
      Reward reward = settings_.reward;
      PostEvent([rewarded, reward](HouseAds&) { rewarded->OnUserEarnedReward.Raise(reward); });
    }
  }
  // Needed every frame, since the countdown text changes and another scene may have become active.
  Refresh();
}

// Can be called at any time and as often as wanted, because it works out the whole picture anew
// from the current state.
void HouseAds::Refresh() {
  if (runtimeEnded_) return;
  std::optional<BannerPicture> bannerPicture;
  // Walks from the newest unit back and takes the first loaded banner, so an older one stays up
  // while its replacement is still loading.
  for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
    auto unit = it->lock();
    if (unit && unit->format() == AdFormat::Banner && unit->phase == HouseAdUnit::Phase::Loaded) {
      bannerPicture = BannerPicture{unit->picture, unit->size, unit->position};
      break;
    }
  }

  std::optional<FullScreenPicture> fullScreenPicture;
  if (onScreen_) {
    FullScreenPicture p;
    p.picture = onScreen_->unit->picture;
    p.closeActive = CloseActive();
    if (onScreen_->unit->format() == AdFormat::Rewarded) {
      p.caption = onScreen_->rewardEarned ? "Reward earned"
                                          : "Reward in " + WholeSeconds(kRewardSeconds - onScreen_->shownSeconds);
      // "Skip" closes the ad before the reward is earned, and "X" after it.
      p.closeLabel = onScreen_->rewardEarned ? "X" : "Skip";
    } else {
      p.closeLabel = p.closeActive ? "X" : WholeSeconds(kInterstitialCloseDelay - onScreen_->shownSeconds);
    }
    fullScreenPicture = std::move(p);
  }

  Scene* scene = runtime_.activeScene();
  overlay_.Sync(scene, bannerPicture, fullScreenPicture);

  // The game under a full-screen ad gets nothing; the ad's canvas is exempt from the block.
  const bool block = onScreen_.has_value();
  // The runtime is told only when the state flips, so repeated calls do not keep overwriting its
  // input block.
  if (block != blocking_) {
    runtime_.input.SetBlocked(block);
    runtime_.SetGameSuspended(block);  // the game under a full-screen ad stands still, as on a phone
  }
  if (scene) {
    if (block) {
      // Checked on every call while an ad is up, because a scene that becomes active under the ad
      // brings its own event system, not yet blocked.
      EventSystem& events = scene->Service<EventSystem>();
      if (!events.blocked()) events.SetBlocked(true);
    } else if (blocking_) {
      // blocking_ still holds the previous state here, so this runs just once, when the ad has
      // gone.
      if (EventSystem* events = scene->FindService<EventSystem>()) events->SetBlocked(false);
    }
  }
  // Assigned last, since the tests above compare the new state with the old one.
  blocking_ = block;
}

// Reports the newest banner not destroyed, whatever its phase, which need not be the one on
// screen: with an older banner up and a newer one loading, the state is "loading".
std::optional<HouseAds::BannerStatus> HouseAds::banner() const {
  for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
    auto unit = it->lock();
    if (!unit || unit->format() != AdFormat::Banner || unit->phase == HouseAdUnit::Phase::Destroyed) continue;
    const char* state = "new";
    if (unit->phase == HouseAdUnit::Phase::Loading) state = "loading";
    if (unit->phase == HouseAdUnit::Phase::Loaded) state = "shown";
    if (unit->phase == HouseAdUnit::Phase::Failed) state = "failed";
    return BannerStatus{unit->unitId(), state, unit->size};
  }
  return std::nullopt;
}

std::optional<HouseAds::FullScreenStatus> HouseAds::fullScreen() const {
  if (!onScreen_) return std::nullopt;
  return FullScreenStatus{onScreen_->unit->format(), onScreen_->unit->unitId(), onScreen_->shownSeconds, CloseActive(),
                          onScreen_->rewardEarned};
}

// Counts loads still waiting out their latency, including those already bound to fail. Each
// comparison adds 0 or 1.
int HouseAds::FullScreenLoads() const {
  int n = 0;
  for (const auto& weak : units_)
    if (auto unit = weak.lock()) n += unit->format() != AdFormat::Banner && unit->phase == HouseAdUnit::Phase::Loading;
  return n;
}

}  // namespace cr
