// The real game binary, headless, on the autopilot's test circuit: `--autopilot` and the driver's
// `autopilot on|off` switch it, a dump says whether it is on, and it drives the bike round a lap.
#include <gtest/gtest.h>

#include <fstream>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

// The script, the save file and the private home all live in one temporary folder, so several runs
// within a test share the same save path.
class AutopilotProcess : public testing::Test {
 protected:
  TempDir temp;
  std::vector<std::string> Env() const {
    return PrivateHomeEnv(temp.Path(), {"CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/ai"});
  }
  GameRun Run(const std::string& script, std::vector<std::string> extra) const {
    const std::string file = (temp.Path() / "run.script").string();
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game opens it.
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--offline", "--save", (temp.Path() / "save.db").string(),
                                     "--script",   file};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, Env());
  }
};

TEST_F(AutopilotProcess, TheOptionAndTheCommandSwitchItAndTheDumpSaysSo) {
  // The first dump comes before the switch, so one run shows both states.
  const GameRun off = Run("until-scene AutopilotCircuit 5\ndump\nautopilot on\nwait 1\ndump\n", {});
  ASSERT_EQ(off.exitCode, 0) << off.err;
  const size_t first = off.out.find("\"autopilot\":{\"on\":false");
  ASSERT_NE(first, std::string::npos) << off.out;
  EXPECT_NE(off.out.find("\"autopilot\":{\"on\":true,\"vehicle\":\"Bike\",\"line\":\"Circuit/Waypoints\""),
            std::string::npos)
      << off.out;

  const GameRun on =
      Run("until-scene AutopilotCircuit 5\ndump\nuntil-autopilot-laps 1 60\nexpect-speed Bike 5 30\nautopilot off\n"
          "dump\n",
          {"--autopilot", "--seed", "7"});
  ASSERT_EQ(on.exitCode, 0) << on.err << on.out;
  const size_t lapped = on.out.find("\"autopilot\":{\"on\":true");
  EXPECT_NE(lapped, std::string::npos) << on.out;
  // The search starts at the dump that said on, so only an off state after it counts. If that dump
  // was not found, this check fails as well.
  EXPECT_NE(on.out.find("\"autopilot\":{\"on\":false", lapped), std::string::npos) << on.out;

  // A word other than on or off must end the run with exit code 1 and the usage text.
  const GameRun bad = Run("autopilot maybe\n", {});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("usage: autopilot on|off"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace crtest
