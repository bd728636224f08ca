// The driver's ads commands on a small shop scene: a button that asks for an interstitial and one that asks
// for a rewarded video paying 100 coins into the save store.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_loop.h"
#include "cr_build_paths.h"
#include "engine/behaviour.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "game/ads/admob.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// The handlers behind the shop's two buttons. Both go through the shared Admob instance, and Video
// leaves its result in the prefs, where a script can read it with expect-int.
class AdsProbe : public cr::Behaviour {
 public:
  void Interstitial() { Admob::GetInstance(services()).ShowInterstitial(); }
  void Video() {
    // The callbacks run later, when the scene and this object may be gone. They hold a Ref and
    // test it before use, where a plain this could dangle.
    cr::Ref<AdsProbe> self(this);
    Admob::GetInstance(services()).ShowVideoRewardAd(
        [self](const cr::AdError&) {
          if (self) self->services().prefs().SetInt("videoFailed", 1);
        },
        [self](const cr::Reward& reward) {
          if (!self) return;
          auto& prefs = self->services().prefs();
          // Adds to the stored coins, so a second payment would show as 200 and not be hidden by
          // the first.
          prefs.SetInt("coins", prefs.GetInt("coins", 0) + static_cast<int>(reward.amount));
        });
  }
};

// What is left of a run once its Runtime is gone: the loop's verdict, the failure text and
// everything the script dumped.
struct ScriptRun {
  bool ok = false;
  std::string failure;
  std::string out;
};

// Runs a script on a fresh Runtime with the Shop scene and house ads. The order matters: handlers
// are registered and the scene table set before the scene loads, and the ads are installed before
// a button can ask for one.
ScriptRun RunScript(const std::string& text) {
  // Done before and after each run, so that the Admob state of one script cannot reach the next.
  Admob::ResetForNewProcess();
  crtest::TempDir art;
  // The ad pictures are made here from PNG headers that carry only a size. The temporary folder is
  // an asset root beside the fixture folder, so the ads find them by path.
  crtest::WriteFile(art / "ads/banner.png", crtest::PngHeader(320, 50));
  crtest::WriteFile(art / "ads/interstitial.png", crtest::PngHeader(640, 360));
  crtest::WriteFile(art / "ads/rewarded.png", crtest::PngHeader(640, 360));
  cr::Runtime rt(cr::RuntimeConfig{
      .assetRoots = {art.Path(), std::string(CR_TEST_FIXTURES) + "/ads"}, .seed = 1, .echoLog = false});
  rt.types.Register<AdsProbe>("AdsProbe").CR_HANDLER(Interstitial).CR_HANDLER(Video);
  std::string error;
  EXPECT_TRUE(rt.project.Load(*rt.assets.Resolve("project.json"), error)) << error;
  rt.scenes.SetSceneTable(rt.project.scenes);
  rt.InstallHouseAds({}, {});
  EXPECT_TRUE(rt.scenes.LoadNow("Shop", &error)) << error;
  cr::Script script;
  EXPECT_TRUE(cr::ParseScript("ads.script", text, script, error)) << error;
  std::ostringstream out;
  cr::ScriptRunner driver(rt, std::move(script), out);
  app::LoopResult r = app::RunHeadlessLoop(rt, &driver, 600.0);
  ScriptRun run{r.ok, r.failure, out.str()};
  Admob::ResetForNewProcess();
  return run;
}

// The first video is left on for 5.5 s before it is closed and pays 100 coins. The second is
// closed as soon as it is up and pays nothing, so the count is still 100. The dump at the end must
// show no ad left on screen.
TEST(AdsDriver, ClosesAdsAndWatchesAVideoToTheEnd) {
  ScriptRun r = RunScript(R"(
    click Interstitial
    ad-close 10
    click Video
    until-ad rewarded 10
    wait 5.5
    ad-close
    frames 2
    expect-int coins 100
    click Video
    until-ad rewarded 10
    ad-close
    frames 2
    expect-int coins 100
    dump
  )");
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_NE(r.out.find(R"("ads":{"sdk":"house","enabled":true,"banner":null,"fullScreen":null)"), std::string::npos)
      << r.out;
}

TEST(AdsDriver, DumpsTheAdOnScreen) {
  ScriptRun r = RunScript("click Interstitial\nuntil-ad interstitial 10\ndump");
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_NE(r.out.find(R"("fullScreen":{"format":"interstitial","unit":"fixture-interstitial")"), std::string::npos)
      << r.out;
}

TEST(AdsDriver, FailuresSayWhatTheAdsAreDoing) {
  struct Case {
    const char* script;
    const char* mentions;
  };
  // An interstitial cannot be closed at once: "ad-close 1" gives up after a second, while the same
  // command with 10 succeeds in the first test. The wrong format "popup" has to pass the parser,
  // which RunScript expects to succeed, and is refused only when its line runs.
  const Case cases[] = {
      {"ad-close", "no full-screen ad is on screen or loading"},
      {"click Interstitial\nuntil-ad interstitial 10\nclick Video", "the UI is blocked (a full-screen ad is up)"},
      {"click Interstitial\nad-close 1", "timed out after 1 s"},
      {"until-ad banner 0.5", "no full-screen ad is on screen or loading"},
      {"until-ad popup", "FORMAT must be banner, interstitial or rewarded"},
  };
  for (const Case& c : cases) {
    ScriptRun r = RunScript(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_NE(r.failure.find(c.mentions), std::string::npos) << c.script << " -> " << r.failure;
  }
}

}  // namespace
