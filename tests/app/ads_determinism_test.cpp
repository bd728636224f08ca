// Headless runs with ads on repeat exactly: the ad network's latency counts in the game's clock, so an
// interstitial comes at the same frame of every run from the same script and seed, and the dumps match byte
// for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kScript =
    "click comienzo\n"
    "until-scene Menu\n"
    "dump\n"
    "click onNewGame\n"
    "until-scene SelectMode\n"
    "dump\n"
    "frames 10\n"
    "dump\n"
    "dismiss-ads\n"
    "dump\n"
    "click modoJuego 0\n"
    "until-scene LevelSelect\n"
    "dump\n"
    "click onBack\n"
    "until-scene SelectMode\n"
    "frames 45\n"
    "dump\n"
    "dismiss-ads\n"
    "dump\n";

std::string Play(int run) {
  crtest::TempDir temp;
  crtest::WriteBytes(temp / "ads.script", kScript);
  crtest::GameRun r =
      crtest::RunGame({"--headless", "--online", "--ads-fill", "1", "--ads-latency", "0.5", "--seed", "7", "--save",
                       (temp / "save.db").string(), "--script", (temp / "ads.script").string()},
                      crtest::PrivateHomeEnv(temp.Path()));
  EXPECT_EQ(r.exitCode, 0) << "run " << run << ": " << r.err;
  return r.out;
}

TEST(AdsDeterminism, TheSameScriptAndSeedGiveTheSameDumpsWithAdsOn) {
  const std::string first = Play(1), second = Play(2);
  EXPECT_EQ(first, second);
  // Not a run without ads: a full-screen ad was on screen in some dump.
  EXPECT_NE(first.find("\"fullScreen\":{\"format\":\"interstitial\""), std::string::npos) << first;
}

}  // namespace
