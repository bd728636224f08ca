// Admob over a recording SDK: the interstitial alternation, the handlers and their detach rules, the
// banner, and the rewarded state machine with what its callers can rely on.
#include "game/ads/admob.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "tests/game/ads/fake_ads_sdk.h"

namespace {

class AdmobTest : public ::testing::Test {
 protected:
  AdmobTest() {
    Admob::ResetForNewProcess();
    auto device = std::make_unique<cr::RecordingDevice>();
    device_ = device.get();
    runtime.SetDevice(std::move(device));
    runtime.ads = sdk;
  }
  ~AdmobTest() override { Admob::ResetForNewProcess(); }

  static cr::RuntimeConfig Quiet() {
    cr::RuntimeConfig config;
    config.echoLog = false;
    return config;
  }

  Admob& ads() { return Admob::GetInstance(runtime.services); }

  int Count(cr::LogLevel level, const std::string& text) const {
    int n = 0;
    for (const auto& line : runtime.log.Lines()) n += line.level == level && line.text == text;
    return n;
  }

  cr::Runtime runtime{Quiet()};
  std::shared_ptr<crtest::FakeAdsSdk> sdk = std::make_shared<crtest::FakeAdsSdk>();
  cr::RecordingDevice* device_ = nullptr;
};

TEST_F(AdmobTest, TheFirstUseMakesTheInstanceAndInitialisesTheSdkOnce) {
  Admob& first = ads();
  Admob& second = ads();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(sdk->initialized, std::vector<std::string>{"app-1"});
  EXPECT_EQ(Count(cr::LogLevel::Warning, "Instancia Admob"), 1);
  EXPECT_EQ(Admob::APP_ID, "app-1");
  EXPECT_EQ(Admob::BANNER_ID, "banner-1");
  EXPECT_EQ(Admob::INTERSTITIAL_ID, "interstitial-1");
  EXPECT_EQ(Admob::REWARDED_ID, "rewarded-1");
}

TEST_F(AdmobTest, ARuntimeWithAnotherSdkGetsAFreshInstance) {
  ads().Back();
  auto other = std::make_shared<crtest::FakeAdsSdk>();
  runtime.ads = other;
  ads().ShowInterstitialWithCount();  // a fresh instance starts at 0: this call loads
  EXPECT_EQ(other->initialized.size(), 1u);
  EXPECT_EQ(other->interstitials.size(), 1u);
}

// Calls: I InitInterstitial, B Back, C ShowInterstitialWithCount, S ShowInterstitial.
// Loads: for each call, 1 when it made an interstitial request.
struct AlternationCase {
  const char* name;
  const char* calls;
  const char* loads;
};
// Names the case in test listings (ctest names otherwise carry the raw bytes of the case).
void PrintTo(const AlternationCase& c, std::ostream* os) { *os << c.name; }

class AdmobAlternation : public AdmobTest, public ::testing::WithParamInterface<AlternationCase> {};

TEST_P(AdmobAlternation, LoadsOnTheExpectedCalls) {
  const AlternationCase& c = GetParam();
  std::string loads;
  for (const char* call = c.calls; *call; ++call) {
    const size_t before = sdk->interstitials.size();
    switch (*call) {
      case 'I':
        ads().InitInterstitial();
        break;
      case 'B':
        ads().Back();
        break;
      case 'C':
        ads().ShowInterstitialWithCount();
        break;
      case 'S':
        ads().ShowInterstitial();
        break;
    }
    loads += sdk->interstitials.size() > before ? '1' : '0';
  }
  EXPECT_EQ(loads, c.loads) << c.calls;
  for (const auto& i : sdk->interstitials) {
    EXPECT_EQ(i->unitId, "interstitial-1");
    EXPECT_EQ(i->loads, 1);
    EXPECT_EQ(i->shows, 0);  // shown only once loaded
  }
  EXPECT_EQ(Count(cr::LogLevel::Info, "Admob no esta cargado, cargamos..."),
            static_cast<int>(sdk->interstitials.size()));
}

INSTANTIATE_TEST_SUITE_P(Sequences, AdmobAlternation,
                         ::testing::Values(AlternationCase{"OddCallsAfterInit", "ICCCCC", "010101"},
                                           AlternationCase{"EvenCallsAfterBack", "BCCCC", "00101"},
                                           AlternationCase{"AFreshInstanceStartsAsAfterInit", "CC", "10"},
                                           // Title, menu, mode choice: the menu loads, the mode choice does not.
                                           AlternationCase{"TitleMenuModeChoice", "ICC", "010"},
                                           // Title, menu, settings, back to the menu, settings again: the first menu
                                           // and the second settings.
                                           AlternationCase{"BackSkipsOne", "ICCBCC", "010001"},
                                           // ShowInterstitial loads every time and leaves the alternation where it was.
                                           AlternationCase{"ShowInterstitialLeavesTheCount", "ISCSCS", "011101"},
                                           AlternationCase{"InitAfterBackStartsAgain", "BCICC", "00010"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AdmobTest, AnInterstitialIsShownWhenLoadedAndForgottenWhenItFails) {
  ads().ShowInterstitial();
  auto shown = sdk->interstitials.back();
  EXPECT_EQ(shown->Handlers(), 2u);
  shown->OnAdLoaded.Raise();
  EXPECT_EQ(shown->shows, 1);
  EXPECT_EQ(Count(cr::LogLevel::Warning, "Show ad"), 1);
  EXPECT_EQ(shown->Handlers(), 0u);
  shown->OnAdLoaded.Raise();  // detached: nothing more
  EXPECT_EQ(shown->shows, 1);

  ads().ShowInterstitial();
  auto failed = sdk->interstitials.back();
  failed->OnAdFailedToLoad.Raise(cr::AdError{"no fill"});
  EXPECT_EQ(Count(cr::LogLevel::Warning, "Failed ad: no fill"), 1);
  EXPECT_EQ(failed->shows, 0);
  EXPECT_EQ(failed->Handlers(), 0u);
  EXPECT_EQ(sdk->interstitials.size(), 2u);  // no retry
}

// Two requests before the first one's event: the handlers act on the newest interstitial.
TEST_F(AdmobTest, RacingInterstitialRequestsActOnTheNewest) {
  ads().ShowInterstitial();
  ads().ShowInterstitial();
  auto first = sdk->interstitials[0];
  auto second = sdk->interstitials[1];
  EXPECT_EQ(first->Handlers(), 2u);
  EXPECT_EQ(second->Handlers(), 2u);

  first->OnAdLoaded.Raise();
  EXPECT_EQ(first->shows, 0);
  EXPECT_EQ(second->shows, 1);
  EXPECT_EQ(second->Handlers(), 0u);  // the first one's event detached the second one's handlers
  EXPECT_EQ(first->Handlers(), 2u);   // and the first keeps its own

  second->OnAdLoaded.Raise();  // nobody listens any more
  EXPECT_EQ(second->shows, 1);
  EXPECT_EQ(Count(cr::LogLevel::Warning, "Show ad"), 1);
}

TEST_F(AdmobTest, AFailedFirstRequestSilencesTheNewestOne) {
  ads().ShowInterstitial();
  ads().ShowInterstitial();
  sdk->interstitials[0]->OnAdFailedToLoad.Raise(cr::AdError{"offline"});
  EXPECT_EQ(sdk->interstitials[1]->Handlers(), 0u);
  sdk->interstitials[1]->OnAdLoaded.Raise();
  EXPECT_EQ(sdk->interstitials[1]->shows, 0);
  EXPECT_EQ(Count(cr::LogLevel::Warning, "Show ad"), 0);
}

TEST_F(AdmobTest, ShowBannerReplacesTheBannerAndHideBannerRemovesIt) {
  device_->screen = {1280, 720};
  device_->safeArea = {40, 0, 1000, 720};
  sdk->scale = 3;
  ads().ShowBanner();
  ads().ShowBanner();
  ASSERT_EQ(sdk->banners.size(), 2u);
  EXPECT_EQ(sdk->banners[0]->destroys, 1);
  EXPECT_EQ(sdk->banners[1]->destroys, 0);
  for (const auto& b : sdk->banners) {
    EXPECT_EQ(b->unitId, "banner-1");
    EXPECT_EQ(b->size, cr::AdSize::Banner());
    EXPECT_EQ(b->position, cr::AdPosition::Bottom);
    EXPECT_EQ(b->loads, 1);
  }
  // The safe area's width over the device scale, truncated; without a safe area, the screen's width.
  device_->safeArea = {0, 0, 0, 0};
  ads().ShowBanner();
  EXPECT_EQ(sdk->adaptiveWidths, (std::vector<int>{333, 333, 426}));

  ads().HideBanner();
  EXPECT_EQ(sdk->banners[2]->destroys, 1);
  ads().HideBanner();  // no banner: nothing
  EXPECT_EQ(sdk->banners[2]->destroys, 1);
  EXPECT_EQ(sdk->banners.size(), 3u);
}

// --- rewarded ---

struct Outcome {
  int rewards = 0;
  int errors = 0;
  cr::Reward reward;
  std::string error;
};

void Request(Admob& ads, Outcome& out) {
  ads.ShowVideoRewardAd([&out](const cr::AdError& e) { ++out.errors, out.error = e.message; },
                        [&out](const cr::Reward& r) { ++out.rewards, out.reward = r; });
}

enum class Ev { Loaded, FailedToLoad, Opening, Earned, Closed, FailedToShow };

void Raise(crtest::FakeRewarded& ad, Ev ev) {
  switch (ev) {
    case Ev::Loaded:
      ad.OnAdLoaded.Raise();
      break;
    case Ev::FailedToLoad:
      ad.OnAdFailedToLoad.Raise(cr::AdError{"load failed"});
      break;
    case Ev::Opening:
      ad.OnAdOpening.Raise();
      break;
    case Ev::Earned:
      ad.OnUserEarnedReward.Raise(cr::Reward{"coins", 100});
      break;
    case Ev::Closed:
      ad.OnAdClosed.Raise();
      break;
    case Ev::FailedToShow:
      ad.OnAdFailedToShow.Raise(cr::AdError{"show failed"});
      break;
  }
}

struct RewardedCase {
  const char* name;
  std::vector<Ev> events;
  int rewards;
  int errors;
  const char* error;
  bool idleAfter;  // the next request is accepted
};
// Names the case in test listings (ctest names otherwise carry the raw bytes of the case).
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class AdmobRewarded : public AdmobTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdmobRewarded, ReportsOneOutcome) {
  const RewardedCase& c = GetParam();
  Outcome out;
  Request(ads(), out);
  ASSERT_EQ(sdk->rewarded.size(), 1u);
  auto ad = sdk->rewarded[0];
  EXPECT_EQ(ad->unitId, "rewarded-1");
  EXPECT_EQ(ad->loads, 1);
  EXPECT_EQ(ad->Handlers(), 6u);
  // Every event twice: whatever was detached stays silent the second time.
  for (Ev ev : c.events) Raise(*ad, ev);
  for (Ev ev : c.events) Raise(*ad, ev);
  EXPECT_EQ(out.rewards, c.rewards);
  EXPECT_EQ(out.errors, c.errors);
  EXPECT_EQ(out.error, c.error);
  if (c.rewards) {
    EXPECT_EQ(out.reward.type, "coins");
    EXPECT_EQ(out.reward.amount, 100);
  }
  const bool shownOnLoad = !c.events.empty() && c.events[0] == Ev::Loaded;
  EXPECT_EQ(ad->shows, shownOnLoad ? 1 : 0);

  Outcome next;
  Request(ads(), next);
  EXPECT_EQ(sdk->rewarded.size(), c.idleAfter ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdmobRewarded,
                         ::testing::Values(
                             RewardedCase{
                                 "WatchedToTheEnd", {Ev::Loaded, Ev::Opening, Ev::Earned, Ev::Closed}, 1, 0, "", true},
                             RewardedCase{"ClosedEarly", {Ev::Loaded, Ev::Opening, Ev::Closed}, 0, 0, "", true},
                             RewardedCase{"FailedToLoad", {Ev::FailedToLoad}, 0, 1, "load failed", true},
                             RewardedCase{"FailedToShow", {Ev::Loaded, Ev::FailedToShow}, 0, 1, "show failed", true},
                             // No ending event: the manager stays busy and drops later requests.
                             RewardedCase{"StillLoading", {}, 0, 0, "", false},
                             RewardedCase{"StillPlaying", {Ev::Loaded, Ev::Opening, Ev::Earned}, 0, 0, "", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AdmobTest, RewardedASecondRequestWhileOneIsUnderWayIsDropped) {
  Outcome first, second;
  Request(ads(), first);
  Request(ads(), second);
  ASSERT_EQ(sdk->rewarded.size(), 1u);
  auto ad = sdk->rewarded[0];
  for (Ev ev : {Ev::Loaded, Ev::Opening, Ev::Earned, Ev::Closed}) Raise(*ad, ev);
  EXPECT_EQ(first.rewards, 1);
  EXPECT_EQ(second.rewards + second.errors, 0);
}

TEST_F(AdmobTest, RewardedMissingCallbacksAreSkipped) {
  ads().ShowVideoRewardAd(nullptr, nullptr);
  Raise(*sdk->rewarded[0], Ev::FailedToLoad);
  ads().ShowVideoRewardAd(nullptr, nullptr);
  ASSERT_EQ(sdk->rewarded.size(), 2u);
  for (Ev ev : {Ev::Loaded, Ev::Opening, Ev::Earned, Ev::Closed}) Raise(*sdk->rewarded[1], ev);
  Outcome out;
  Request(ads(), out);
  EXPECT_EQ(sdk->rewarded.size(), 3u);
}

// The garage's use: its onError asks for an interstitial in the middle of the failed-to-load event.
TEST_F(AdmobTest, RewardedOnErrorMayCallBackIntoTheManager) {
  int errors = 0;
  ads().ShowVideoRewardAd(
      [&](const cr::AdError&) {
        ++errors;
        Admob::GetInstance(runtime.services).ShowInterstitial();
      },
      nullptr);
  Raise(*sdk->rewarded[0], Ev::FailedToLoad);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(sdk->interstitials.size(), 1u);
}

}  // namespace
