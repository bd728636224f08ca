// The race start in game time: beeps, light states, the opponents held and released, the clock and the music,
// with and without a pause, under a full-screen ad, and in time trial.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/ads/ads_setup.h"
#include "engine/ads/house_ads.h"
#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/audio/audio_source.h"
#include "game/race/cuenta_atras.h"
#include "game/state/global_vars.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

// When each thing first happened, in game time and in real time.
struct Timeline {
  // Both maps get the same keys in the same call, so an event found in one is in the other. The
  // values are seconds.
  std::map<std::string, double> game, real;
  void Mark(const std::string& what, const cr::Time& t) {
    // The first sighting wins, so Watch can mark a condition on each frame it stays true and still
    // keep the moment it began.
    if (game.count(what)) return;
    game[what] = t.time;
    real[what] = t.unscaledTime;
  }
};

// Plays `seconds` of real time frame by frame, noting the countdown's events; `between` runs before each frame.
Timeline Watch(RaceWorld& w, double seconds, const std::function<void(double)>& between = {}) {
  Timeline tl;
  // Ids of the one-shots already counted. A shot may stay listed over several frames, and its id
  // keeps it from being marked twice.
  std::set<uint64_t> beeps;
  auto& sounds = *w.Object("Canvas/Sounds").GetComponent<cr::AudioSource>();
  auto& music = *w.Object("Canvas/Music").GetComponent<cr::AudioSource>();
  auto& opponent = w.Object("OpponentCar3");
  const cr::Time& t = w.rt().time;
  std::string light = w.SpriteAt("Canvas/Semaforo");
  // Marked before the first frame, which puts the starting light at 0 s.
  tl.Mark("light " + light, t);
  // A frame is 0.02 s. Adding 0.5 rounds to the nearest count, so 4.2 s gives 210 frames even if
  // the quotient falls just short.
  for (int frame = 0; frame < static_cast<int>(seconds / 0.02 + 0.5); ++frame) {
    if (between) between(t.unscaledTime);
    w.Steps(1);
    for (const auto& shot : sounds.oneShots())
      if (beeps.insert(shot.id).second) tl.Mark(shot.clip->path + " " + std::to_string(beeps.size()), t);
    // The assignment inside the name moves `light` on to the new sprite, so the next frame
    // compares against that one.
    if (w.SpriteAt("Canvas/Semaforo") != light) tl.Mark("light " + (light = w.SpriteAt("Canvas/Semaforo")), t);
    // An inactive opponent never counts as released, whatever its components say; the time trial
    // test relies on this.
    if (opponent.activeSelf() && opponent.GetComponent<cr::CarController>()->enabled() &&
        opponent.GetComponent<cr::WaypointDriver>()->enabled())
      tl.Mark("released", t);
    if (!w.Object("Canvas/Semaforo").activeSelf() && !w.Object("Canvas/Fondo").activeSelf()) tl.Mark("light gone", t);
    if (w.ui().comienzo) tl.Mark("clock on", t);
    if (w.ui().guiTime > 0) tl.Mark("clock running", t);
    if (music.clipPlaying() && music.loop) tl.Mark("music", t);
  }
  return tl;
}

// Expected seconds of game time. The number after a sound is its place among all one-shots heard,
// so the start signal is 3 after two beeps. The clock first reads above zero one frame after it is
// switched on.
const std::map<std::string, double> kGameTimes = {
    {"light ui/traffic_light_0.png", 0},
    {"sounds/countdown_beep.wav 1", 1},
    {"light ui/traffic_light_1.png", 1},
    {"sounds/countdown_beep.wav 2", 2},
    {"light ui/traffic_light_2.png", 2},
    {"light ui/traffic_light_3.png", 2.8},
    {"released", 2.8},
    {"light gone", 2.9},
    {"clock on", 3},
    {"sounds/start_signal.wav 3", 3},
    {"clock running", 3.02},
    {"music", 4},
};

// Events later than `shiftFrom` are expected `shift` seconds later in real time, while game time
// is unchanged. With 1.5 and 2.0, the beep at 1 s stays at 1 s and the one at 2 s moves to 4 s.
// The default start lies beyond every event, so nothing shifts.
void ExpectGameTimes(const Timeline& tl, double shiftFrom = 1e9, double shift = 0) {
  for (const auto& [what, when] : kGameTimes) {
    ASSERT_TRUE(tl.game.count(what)) << what << " never happened";
    // The tolerance is one 0.02 s frame and a little for rounding.
    EXPECT_NEAR(tl.game.at(what), when, 0.021) << what;
    EXPECT_NEAR(tl.real.at(what), when + (when > shiftFrom ? shift : 0), 0.021) << what << " (real time)";
  }
}

TEST(RaceStart, EachStepHappensAtItsSecondOfGameTime) {
  RaceWorld w;
  EXPECT_FALSE(w.Object("OpponentCar1").GetComponent<cr::CarController>()->enabled());
  EXPECT_FALSE(w.Object("OpponentCar1").GetComponent<cr::WaypointDriver>()->enabled());
  EXPECT_TRUE(w.Object("Canvas/Fondo").activeSelf());
  ExpectGameTimes(Watch(w, 4.2));
  // The clock starts at 3 s, so at 4.2 s it has run about 1.2 s and shows whole seconds.
  EXPECT_EQ(w.TextAt("Canvas/Clock"), "00:01");
}

TEST(RaceStart, APauseFreezesTheCountdownAndTheLightUntilResume) {
  RaceWorld w;
  // Paused from 1.5 s to 3.5 s of real time: the rest happens 2 s later in real time, on time in game time.
  Timeline tl = Watch(w, 6.2, [&](double now) {
    // Frames are 0.02 s apart, so a window of 0.01 s either side picks a single frame.
    if (std::abs(now - 1.5) < 0.01) w.ui().SetPause();
    if (std::abs(now - 3.5) < 0.01) {
      EXPECT_TRUE(w.Object("Canvas/PauseMenu").activeSelf());
      EXPECT_EQ(w.rt().time.timeScale, 0.f);
      w.ui().Resume();
    }
  });
  ExpectGameTimes(tl, 1.5, 2.0);
  EXPECT_FALSE(w.ui().pausa);
}

// Escape (or the pad's B) opens the pause panel and, pressed again, resumes the race.
TEST(RaceStart, TheBackKeyTogglesThePausePanel) {
  RaceWorld w;
  w.ToTheStart();
  // A press and a release, each with its own frame, so that the next call is a new press and not a
  // held key.
  auto back = [&] {
    w.rt().input.KeyEvent(cr::Key::Escape, true);
    w.Steps(1);
    w.rt().input.KeyEvent(cr::Key::Escape, false);
    w.Steps(1);
  };
  for (int round = 0; round < 2; ++round) {
    back();
    EXPECT_TRUE(w.ui().pausa);
    EXPECT_TRUE(w.Object("Canvas/PauseMenu").activeSelf());
    EXPECT_EQ(w.rt().time.timeScale, 0.f);
    // Read while paused: it must be exactly equal after half a second of pause, and exceeded after
    // half a second of racing.
    const float clock = w.ui().guiTime;
    w.Seconds(0.5);
    EXPECT_EQ(w.ui().guiTime, clock);
    back();
    EXPECT_FALSE(w.ui().pausa);
    EXPECT_FALSE(w.Object("Canvas/PauseMenu").activeSelf());
    EXPECT_EQ(w.rt().time.timeScale, 1.f);
    w.Seconds(0.5);
    EXPECT_GT(w.ui().guiTime, clock);
  }
}

TEST(RaceStart, AFullScreenAdStopsTheGameWithoutTouchingTheTimeScale) {
  RaceWorld w;
  TempDir settings;
  WriteFile(settings.Path() / "ads.json",
            R"({"APP_ID": "a", "BANNER_ID": "b", "INTERSTITIAL_ID": "i", "REWARDED_ID": "r", "LATENCY": 0})");
  w.rt().assets.SetRoots({settings.Path(), CR_BUILD_ASSETS, CR_SOURCE_ASSETS});
  cr::InstallHouseAds(w.rt(), {}, {});
  // The cast to a reference throws if another ad implementation is installed.
  auto& sdk = dynamic_cast<cr::HouseAds&>(*w.rt().ads);
  auto ad = sdk.CreateInterstitialAd("i");
  const auto& music = *w.Object("Canvas/Music").GetComponent<cr::AudioSource>();
  float musicAt7 = -1;
  int suspendedFrames = 0;
  Timeline tl = Watch(w, 8.2, [&](double now) {
    if (std::abs(now - 0.5) < 0.01) {
      // Loaded and shown within one callback; the loop below drains the main thread until the ad
      // is up, so the suspension begins before this frame is stepped.
      ad->LoadAd({});
      ad->Show();
      while (!sdk.fullScreen()) w.rt().mainThread.Drain();  // the worker's zero latency
    }
    if (auto up = sdk.fullScreen()) {
      EXPECT_EQ(w.rt().time.timeScale, 1.f);
      EXPECT_TRUE(w.rt().audio.held());
      if (up->closeActive) sdk.PressClose();  // closed by its button as soon as that works, 2 s on
    }
    // Adds one for each suspended frame, so 100 frames make the 2 s expected below.
    suspendedFrames += w.rt().gameSuspended();
    // The music is due at 4 s of game time, about 6 s of real time after the ad, so this reads
    // about 1 s.
    if (std::abs(now - 7.0) < 0.01) musicAt7 = music.time();
  });
  EXPECT_FALSE(w.rt().gameSuspended());
  EXPECT_FALSE(w.rt().audio.held());
  EXPECT_NEAR(suspendedFrames * 0.02, 2.0, 0.05);
  // The shift is the measured suspension, not a nominal 2 s, so a frame more or less in closing
  // the ad does not upset the later times.
  ExpectGameTimes(tl, 0.5, suspendedFrames * 0.02);
  // The music began at 4 s of game time and plays on from there.
  EXPECT_NEAR(musicAt7, 7.0 - tl.real.at("music"), 0.03);
}

TEST(RaceStart, WithSoundOffNothingPlaysButTheTimesStay) {
  RaceWorld w("");
  // Set before the scene loads, so that the audio sources are already disabled when the countdown
  // begins.
  w.prefs().SetInt("sound", 0);
  ASSERT_EQ(w.Load("scenes/race.json"), "");
  EXPECT_FALSE(w.Object("Canvas/Sounds").GetComponent<cr::AudioSource>()->enabled());
  EXPECT_FALSE(w.Object("Canvas/Music").GetComponent<cr::AudioSource>()->enabled());
  Timeline tl = Watch(w, 4.2);
  EXPECT_EQ(tl.game.count("sounds/countdown_beep.wav 1"), 0u);
  EXPECT_EQ(tl.game.count("music"), 0u);
  EXPECT_NEAR(tl.game.at("clock on"), 3, 0.021);
  EXPECT_NEAR(tl.game.at("released"), 2.8, 0.021);
}

TEST(RaceStart, InTimeTrialTheOpponentsLeaveTheTrackAndNeverComeBack) {
  RaceWorld w("");
  w.prefs().SetInt("modo", 1);
  ASSERT_EQ(w.Load("scenes/race.json"), "");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(w.Object("OpponentCar" + std::to_string(k)).activeSelf()) << k;
  Timeline tl = Watch(w, 4.2);
  EXPECT_EQ(tl.game.count("released"), 0u);
  // Watch follows only OpponentCar3, so all four are checked again at the end.
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(w.Object("OpponentCar" + std::to_string(k)).activeSelf()) << k;
  EXPECT_NEAR(tl.game.at("clock on"), 3, 0.021);
}

TEST(RaceStart, OnlyTheChosenCircuitIsShownAndAnIndexPastTheListWrapsRound) {
  // With two circuits the index wraps both ways: 3 gives 1, and -1 gives 1, where a plain C++
  // remainder would leave -1.
  struct Case {
    int circuito, shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {-1, 1}};
  for (const auto& c : cases) {
    RaceWorld w("");
    GlobalVars::circuito = c.circuito;
    ASSERT_EQ(w.Load("scenes/race.json"), "");
    // The wrapped index is also written back to the global, not just used to choose the circuit
    // shown.
    EXPECT_EQ(GlobalVars::circuito, c.shown) << c.circuito;
    EXPECT_EQ(w.Object("Circuit0").activeSelf(), c.shown == 0) << c.circuito;
    EXPECT_EQ(w.Object("Circuit1").activeSelf(), c.shown == 1) << c.circuito;
    EXPECT_EQ(GlobalVars::CircuitInTournament, 1);
  }
}

}  // namespace
}  // namespace crtest
