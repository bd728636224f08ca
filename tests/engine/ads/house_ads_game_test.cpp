// The house-ads SDK end to end: loads finish on the worker, every event is raised on the main thread, the
// ads are drawn into the active scene and block the game while up, and Admob's outcomes reach its callers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/ui/text.h"
#include "tests/engine/ads/house_ads_fixture.h"

namespace {

using crtest::AdsJson;

class HouseAdsTest : public crtest::HouseAdsFixture {};

struct Outcome {
  int rewards = 0;
  int errors = 0;
  std::string error;
  cr::Reward reward;
  std::vector<std::thread::id> threads;
};

void RequestReward(Admob& ads, Outcome& out) {
  ads.ShowVideoRewardAd(
      [&out](const cr::AdError& e) {
        ++out.errors;
        out.error = e.message;
        out.threads.push_back(std::this_thread::get_id());
      },
      [&out](const cr::Reward& r) {
        ++out.rewards;
        out.reward = r;
        out.threads.push_back(std::this_thread::get_id());
      });
}

TEST_F(HouseAdsTest, EveryEventIsRaisedOnTheMainThread) {
  Install();
  std::vector<std::thread::id> threads;
  auto record = cr::MakeAdHandler<>([&] { threads.push_back(std::this_thread::get_id()); });
  auto recordError =
      cr::MakeAdHandler<const cr::AdError&>([&](const cr::AdError&) { threads.push_back(std::this_thread::get_id()); });
  auto recordReward =
      cr::MakeAdHandler<const cr::Reward&>([&](const cr::Reward&) { threads.push_back(std::this_thread::get_id()); });

  auto interstitial = sdk().CreateInterstitialAd("interstitial-t");
  interstitial->OnAdLoaded.Attach(record);
  auto unknown = sdk().CreateInterstitialAd("not-a-unit");
  unknown->OnAdFailedToLoad.Attach(recordError);
  interstitial->LoadAd({});
  unknown->LoadAd({});
  EXPECT_TRUE(threads.empty());  // nothing is raised inside the call
  ASSERT_TRUE(PumpUntil([&] { return threads.size() == 2; }));

  auto rewarded = sdk().CreateRewardedAd("rewarded-t");
  for (auto* event : {&rewarded->OnAdLoaded, &rewarded->OnAdOpening, &rewarded->OnAdClosed}) event->Attach(record);
  rewarded->OnUserEarnedReward.Attach(recordReward);
  rewarded->LoadAd({});
  ASSERT_TRUE(PumpUntil([&] { return threads.size() == 3; }));
  rewarded->Show();
  ASSERT_TRUE(PumpUntil([&] { return threads.size() == 4; }));  // opening
  RunFor(cr::HouseAds::kRewardSeconds + 0.1);
  TapClose();
  ASSERT_TRUE(PumpUntil([&] { return threads.size() == 6; }));  // earned, closed
  for (std::thread::id id : threads) EXPECT_EQ(id, mainThread);
}

TEST_F(HouseAdsTest, AnInterstitialCoversTheGameUntilItsCloseWorksAndIsPressed) {
  Install();
  admob().ShowInterstitial();
  EXPECT_FALSE(FullScreenUp());
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Warning, "Show ad"));

  cr::GameObject* picture = scene().FindPath("AdsFullScreen/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetComponent<cr::Image>()->sprite->path, "ads/interstitial.png");

  // The game under it gets no pointer and no key.
  Tap({640, 360});
  runtime->input.KeyEvent(cr::Key::Escape, true);
  runtime->input.KeyEvent(cr::Key::Escape, false);
  EXPECT_FALSE(runtime->input.BackPressed());
  EXPECT_TRUE(runtime->input.blocked());
  EXPECT_TRUE(scene().Service<cr::EventSystem>().blocked());

  // The close button works only after 2 s.
  TapClose();
  EXPECT_TRUE(FullScreenUp());
  RunFor(1.5);
  TapClose();
  EXPECT_TRUE(FullScreenUp());
  RunFor(0.6);
  EXPECT_TRUE(sdk().fullScreen()->closeActive);
  TapClose();
  EXPECT_FALSE(FullScreenUp());
  EXPECT_FALSE(runtime->input.blocked());
  Frame();
  EXPECT_EQ(scene().FindPath("AdsFullScreen"), nullptr);

  EXPECT_EQ(gameClicks, 0);
  Tap({640, 360});
  EXPECT_EQ(gameClicks, 1);
}

// A keyboard or pad player closes a full-screen ad as a tap on its close does: Escape, Enter, pad A and pad
// B (the back key) each close an interstitial once its close works and never before; the key reaches
// nothing under the ad; a key already down when the ad came up closes nothing on its release.
TEST_F(HouseAdsTest, TheCloseKeysCloseAFullScreenAdOnceItsCloseWorks) {
  Install();
  auto press = [&](cr::Key key, bool down) {
    runtime->input.KeyEvent(key, down);
    Frame();
  };
  for (cr::Key key : {cr::Key::Escape, cr::Key::Return, cr::Key::PadA}) {
    SCOPED_TRACE(cr::KeyName(key));
    runtime->input.KeyEvent(cr::Key::Return, true);  // held from the screen under the ad
    admob().ShowInterstitial();
    ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
    press(key, true);
    press(key, false);
    EXPECT_TRUE(FullScreenUp()) << "its close does not work yet";
    RunFor(cr::HouseAds::kInterstitialCloseDelay + 0.1);
    press(cr::Key::Return, false);
    EXPECT_TRUE(FullScreenUp()) << "a press begun before the ad came up";
    press(key, true);
    EXPECT_TRUE(FullScreenUp()) << "closes on the release, as a button clicks";
    press(key, false);
    EXPECT_FALSE(FullScreenUp());
    EXPECT_FALSE(runtime->input.GetKeyUp(key));
    EXPECT_FALSE(runtime->input.BackPressed()) << "the game under the ad never sees the key";
  }
  EXPECT_EQ(gameClicks, 0);

  // A rewarded video's close works at once (as "Skip"): the pad's B skips it and it pays nothing.
  Outcome out;
  RequestReward(admob(), out);
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  Frame();
  press(cr::Key::Escape, true);  // what the pad's B sends
  press(cr::Key::Escape, false);
  EXPECT_FALSE(FullScreenUp());
  RunFor(0.5);
  EXPECT_EQ(out.rewards + out.errors, 0);
}

TEST_F(HouseAdsTest, AFullScreenAdIsMadeAgainInTheNextScene) {
  Install();
  admob().ShowInterstitial();
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  MakeGameScene("Next");
  Frame();
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_NE(scene().FindPath("AdsFullScreen/Close"), nullptr);
  EXPECT_TRUE(scene().Service<cr::EventSystem>().blocked());
  Tap({640, 360});
  EXPECT_EQ(gameClicks, 0);

  RunFor(2.1);
  TapClose();
  EXPECT_FALSE(FullScreenUp());
  EXPECT_FALSE(scene().Service<cr::EventSystem>().blocked());
}

TEST_F(HouseAdsTest, ARewardedVideoWatchedToTheEndPaysOnceOnTheMainThread) {
  Install();
  Outcome out;
  RequestReward(admob(), out);
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  Frame();
  auto* caption = scene().FindPath("AdsFullScreen/Caption")->GetComponent<cr::Text>();
  EXPECT_EQ(caption->text, "Reward in 5");
  RunFor(cr::HouseAds::kRewardSeconds + 0.1);
  EXPECT_TRUE(sdk().fullScreen()->rewardEarned);
  EXPECT_EQ(caption->text, "Reward earned");
  EXPECT_EQ(out.rewards, 0);  // paid when the video closes
  TapClose();
  ASSERT_TRUE(PumpUntil([&] { return out.rewards == 1; }));
  RunFor(0.5);
  EXPECT_EQ(out.rewards, 1);
  EXPECT_EQ(out.errors, 0);
  EXPECT_EQ(out.reward.type, "coins");
  EXPECT_EQ(out.reward.amount, 100);
  EXPECT_EQ(out.threads, std::vector<std::thread::id>{mainThread});
}

TEST_F(HouseAdsTest, ARewardedVideoClosedEarlyPaysNothingAndTheNextRequestIsTaken) {
  Install();
  Outcome early;
  RequestReward(admob(), early);
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  RunFor(1);
  TapClose();
  EXPECT_FALSE(FullScreenUp());
  RunFor(cr::HouseAds::kRewardSeconds + 1);
  EXPECT_EQ(early.rewards + early.errors, 0);

  Outcome next;
  RequestReward(admob(), next);
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  RunFor(cr::HouseAds::kRewardSeconds + 0.1);
  TapClose();
  ASSERT_TRUE(PumpUntil([&] { return next.rewards == 1; }));
  EXPECT_EQ(early.rewards, 0);
}

// Loads that get no ad: the rewarded caller hears onError once, the interstitial is logged and forgotten.
struct LoadFailure {
  const char* name;
  std::string settings;
  bool online;
  bool noPictures;      // the house-ad pictures are missing
  const char* message;  // a fragment of the error
};
// Names the case in test listings (ctest names otherwise carry the raw bytes of the case).
void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

class HouseAdsLoadFailure : public crtest::HouseAdsFixture, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(HouseAdsLoadFailure, ReachesTheCallerOnceAndLeavesTheManagerIdle) {
  const LoadFailure& c = GetParam();
  Install(c.settings);
  device->online = c.online;
  if (c.noPictures) std::filesystem::remove_all(assets / "ads");

  Outcome out;
  RequestReward(admob(), out);
  admob().ShowInterstitial();
  admob().ShowBanner();
  ASSERT_TRUE(PumpUntil([&] { return out.errors == 1; }));
  ASSERT_TRUE(Settle());
  RunFor(0.2);
  EXPECT_EQ(out.errors, 1);
  EXPECT_EQ(out.rewards, 0);
  EXPECT_NE(out.error.find(c.message), std::string::npos) << out.error;
  EXPECT_EQ(out.threads, std::vector<std::thread::id>{mainThread});
  EXPECT_FALSE(FullScreenUp());
  EXPECT_FALSE(runtime->input.blocked());
  EXPECT_EQ(scene().FindPath("AdsBanner"), nullptr);
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Warning, std::string("Failed ad: ")));

  // Idle again: the next request is taken (and fails the same way).
  Outcome next;
  RequestReward(admob(), next);
  ASSERT_TRUE(PumpUntil([&] { return next.errors == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, HouseAdsLoadFailure,
    ::testing::Values(LoadFailure{"NoConnection", AdsJson(), false, false, "no internet connection"},
                      LoadFailure{"OfflineSetting", AdsJson(R"(, "OFFLINE": true)"), true, false,
                                  "no internet connection"},
                      LoadFailure{"NoFill", AdsJson(R"(, "FILL_RATE": 0)"), true, false, "no fill"},
                      LoadFailure{"MissingPicture", AdsJson(), true, true, "missing asset 'ads/rewarded.png'"},
                      LoadFailure{"BrokenSettings", "{\"APP_ID\": 3}", true, false, "ads are disabled"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(HouseAdsTest, ARewardedVideoThatCannotShowReportsOnError) {
  Install();
  admob().ShowInterstitial();
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  Outcome out;
  RequestReward(admob(), out);  // loads, then cannot go up over the interstitial
  ASSERT_TRUE(PumpUntil([&] { return out.errors == 1; }));
  EXPECT_EQ(out.error, "another full-screen ad is on screen");
  EXPECT_EQ(out.threads, std::vector<std::thread::id>{mainThread});
  EXPECT_EQ(sdk().fullScreen()->format, cr::AdFormat::Interstitial);

  Outcome next;
  RequestReward(admob(), next);
  EXPECT_EQ(sdk().FullScreenLoads(), 1);  // taken: the manager is idle again
}

TEST_F(HouseAdsTest, TheBannerShowsAtTheBottomIsReplacedAndHidden) {
  Install();
  admob().ShowBanner();
  EXPECT_EQ(sdk().banner()->state, "loading");
  ASSERT_TRUE(PumpUntil([&] { return sdk().banner()->state == "shown"; }));
  Frame();
  cr::GameObject* picture = scene().FindPath("AdsBanner/Picture");
  ASSERT_NE(picture, nullptr);
  cr::Rect onScreen = picture->GetComponent<cr::RectTransform>()->ScreenPixelRect();
  EXPECT_EQ(onScreen, (cr::Rect{480, 670, 320, 50}));  // bottom centre of the 1280x720 screen
  Tap({640, 700});
  EXPECT_EQ(gameClicks, 1);  // a house banner leads nowhere: the screen under it still works

  MakeGameScene("Next");  // it stays up across a scene change
  Frame();
  EXPECT_NE(scene().FindPath("AdsBanner/Picture"), nullptr);

  admob().ShowBanner();
  Frame();
  EXPECT_EQ(scene().FindPath("AdsBanner"), nullptr);  // the old one is destroyed, the new one still loading
  ASSERT_TRUE(PumpUntil([&] { return sdk().banner()->state == "shown"; }));
  Frame();
  int banners = 0;
  for (const auto& root : scene().roots()) banners += root->name == "AdsBanner" && !root->IsDestroying();
  EXPECT_EQ(banners, 1);

  admob().HideBanner();
  EXPECT_FALSE(sdk().banner().has_value());
  Frame();
  EXPECT_EQ(scene().FindPath("AdsBanner"), nullptr);
}

// Two requests racing through the real worker: no crash, one "Show ad", one interstitial on screen.
TEST_F(HouseAdsTest, RacingInterstitialsShowOneAd) {
  Install();
  admob().ShowInterstitial();
  admob().ShowInterstitial();
  ASSERT_TRUE(PumpUntil([&] { return FullScreenUp(); }));
  ASSERT_TRUE(Settle());
  RunFor(2.1);
  TapClose();
  ASSERT_TRUE(Settle());
  RunFor(0.5);
  EXPECT_FALSE(FullScreenUp());
  int shows = 0;
  for (const auto& line : runtime->log.Lines()) shows += line.text == "Show ad";
  EXPECT_EQ(shows, 1);
}

TEST_F(HouseAdsTest, EndingTheRuntimeWithLoadsUnderWayIsSafe) {
  Install(AdsJson(R"(, "LATENCY": 30)"));
  Outcome out;
  RequestReward(admob(), out);
  admob().ShowInterstitial();
  admob().ShowBanner();
  Frame();
  // Something still holds the SDK and an ad when the runtime ends: they go quiet instead of touching it.
  std::shared_ptr<cr::AdsSdk> kept = runtime->ads;
  auto ad = kept->CreateInterstitialAd("interstitial-t");
  ad->LoadAd({});
  runtime.reset();  // joins the worker at once; the loads never report
  ad->LoadAd({});
  ad->Show();
  kept->CreateBannerView("banner-t", cr::AdSize::Banner(), cr::AdPosition::Bottom)->LoadAd({});
  kept.reset();
  EXPECT_EQ(out.rewards + out.errors, 0);
}

}  // namespace
