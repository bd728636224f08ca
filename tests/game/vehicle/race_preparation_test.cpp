// GameController: the race preparation and its order, the chosen vehicle and a choice outside the list.
#include <gtest/gtest.h>

#include <memory>

#include "game/ads/admob.h"
#include "game/state/global_vars.h"
#include "game/vehicle/game_controller.h"
#include "tests/game/ads/fake_ads_sdk.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// What a vehicle saw of the preparation when it was activated.
struct PrepProbe : cr::Behaviour {
  // Static because the scene creates the probe from its registered type name, which leaves no
  // constructor to pass the fake through; the fixture sets it before any scene loads.
  static std::shared_ptr<FakeAdsSdk> sdk;
  int awakes = 0;
  // -1 means Awake never ran, so a vehicle that was not activated cannot pass for one that saw a
  // count of 0.
  int bannerDestroys = -1, interstitialLoads = -1, position = -1;
  bool paused = false;
  int othersActive = -1;
  void Awake() override {
    ++awakes;
    bannerDestroys = sdk->banners.empty() ? 0 : sdk->banners.back()->destroys;
    interstitialLoads = static_cast<int>(sdk->interstitials.size());
    position = GlobalVars::position;
    paused = services().audio.paused();
    othersActive = 0;
    // Leaves out the probe's own car and names the scene lacks. With Car2 chosen, Car0 and Car1
    // are looked at, and 0 means both were already off when Car2 woke.
    for (const char* name : {"Car0", "Car1", "Car2"})
      if (cr::GameObject* o = scene().FindPath(name); o != &gameObject() && o->activeSelf()) ++othersActive;
  }
};
std::shared_ptr<FakeAdsSdk> PrepProbe::sdk;

class RacePreparationTest : public ::testing::Test {
 protected:
  RacePreparationTest() : world_({FixtureRoot() / "vehicle"}) {
    // The Admob state outlives a single test, so it is reset here and again in the destructor;
    // otherwise the interstitial count would depend on which tests ran before.
    Admob::ResetForNewProcess();
    PrepProbe::sdk = sdk_;
    world_.rt().ads = sdk_;
    // Must come before Load, since the scene names this type.
    world_.rt().types.Register<PrepProbe>("PrepProbe");
  }
  ~RacePreparationTest() override {
    Admob::ResetForNewProcess();
    PrepProbe::sdk.reset();
  }
  void Load() {
    ASSERT_EQ(world_.Load("scenes/race_prep.json"), "");
    world_.Steps(1);
  }
  PrepProbe& probe(const char* car) { return *world_.Object(car).GetComponent<PrepProbe>(); }

  // Declared before world_, so it is built first and destroyed last.
  std::shared_ptr<FakeAdsSdk> sdk_ = std::make_shared<FakeAdsSdk>();
  GameWorld world_;
};

TEST_F(RacePreparationTest, WithSoundOffEverythingIsReadyBeforeOnlyTheChosenVehicleComesUp) {
  GlobalVars::sound = false;
  // Starts away from 0, so the 0 the probe reads shows a reset that came before the activation.
  GlobalVars::position = 3;
  GlobalVars::buggyElegido = 2;
  Admob::GetInstance(world_.rt().services).ShowBanner();  // the garage's banner
  Load();

  PrepProbe& chosen = probe("Car2");
  EXPECT_EQ(chosen.awakes, 1);
  EXPECT_EQ(chosen.bannerDestroys, 1);
  EXPECT_EQ(chosen.interstitialLoads, 1) << "the first counted start loads one";
  EXPECT_EQ(chosen.position, 0);
  EXPECT_TRUE(chosen.paused);
  EXPECT_EQ(chosen.othersActive, 0) << "the others are switched off first";
  for (const char* other : {"Car0", "Car1"}) EXPECT_FALSE(world_.Object(other).activeSelf()) << other;
  EXPECT_TRUE(world_.Object("Car2").activeInHierarchy());
  EXPECT_EQ(world_.scene().FindWithTag("Player"), &world_.Object("Car2"));
}

TEST_F(RacePreparationTest, SoundOnLeavesAudioRunningAndTheNextStartShowsNoInterstitial) {
  GlobalVars::sound = true;
  // This first counted call loads the one interstitial; the race start in Load is the second, and
  // the size must stay 1.
  Admob::GetInstance(world_.rt().services).ShowInterstitialWithCount();  // a screen change before flipped the counter
  ASSERT_EQ(sdk_->interstitials.size(), 1u);
  Load();
  EXPECT_FALSE(world_.rt().audio.paused());
  EXPECT_EQ(sdk_->interstitials.size(), 1u);
  EXPECT_TRUE(world_.Object("Car0").activeSelf());
}

TEST_F(RacePreparationTest, AChoiceOutsideTheListRacesTheFirstVehicleWithAWarning) {
  // The cars are 0 to 2, so 3 is just past the end and -1 just before the start.
  for (int bad : {3, -1, 99}) {
    GlobalVars::buggyElegido = bad;
    Load();
    EXPECT_TRUE(world_.Object("Car0").activeSelf()) << bad;
    EXPECT_FALSE(world_.Object("Car1").activeSelf()) << bad;
    EXPECT_FALSE(world_.Object("Car2").activeSelf()) << bad;
    bool warned = false;
    // The message carries the number, so a warning left by an earlier round cannot satisfy this
    // one.
    for (const auto& line : world_.rt().log.Lines())
      warned |= line.level == cr::LogLevel::Warning &&
                line.text.find("no vehicle " + std::to_string(bad)) != std::string::npos;
    EXPECT_TRUE(warned) << bad;
  }
}

}  // namespace
}  // namespace crtest
