// The front end played by the real program, headless, from driver scripts: the way into the race, the back key
// everywhere, a purchase, the rewarded video (watched, closed early, failed), the settings across a restart
// and the exit dialog ending the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "tests/render/game_process.h"
#include "tests/save/temp_dir.h"

namespace crtest {
namespace {

class FrontendScripts : public ::testing::Test {
 protected:
  // Runs a script of tests/fixtures/frontend with the save file of this test and no user settings.
  GameRun Play(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--script", std::string(CR_TEST_FIXTURES) + "/frontend/" + script,
                                  "--save", save()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(
        args, {"ALSOFT_DRIVERS=null", "HOME=" + home.Path().string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
               "XDG_DATA_HOME=" + (home / "data").string()});
  }
  std::string save() const { return (home / "save.db").string(); }

  TempDir home;
};

#define EXPECT_PLAYS(run) EXPECT_EQ((run).exitCode, 0) << (run).out << (run).err

TEST_F(FrontendScripts, FromTheTitleIntoTheRace) { EXPECT_PLAYS(Play("new_game_to_race.script", {"--ads-fill", "0"})); }

TEST_F(FrontendScripts, TheBackKeyOnEveryScreen) { EXPECT_PLAYS(Play("back_key.script", {"--ads-fill", "0"})); }

TEST_F(FrontendScripts, APurchaseWithCoinsSetThroughTheDriver) {
  EXPECT_PLAYS(Play("purchase.script", {"--ads-fill", "0"}));
}

// The garage straight away, with a connection and ads that load at once.
const std::vector<std::string> kServed{"--scene", "Cars", "--online", "--ads-latency", "0"};

TEST_F(FrontendScripts, ARewardedVideoWatchedToTheEnd) { EXPECT_PLAYS(Play("video_watched.script", kServed)); }

TEST_F(FrontendScripts, ARewardedVideoClosedEarly) { EXPECT_PLAYS(Play("video_closed_early.script", kServed)); }

TEST_F(FrontendScripts, ARewardedVideoThatFails) {
  std::vector<std::string> unfilled = kServed;
  unfilled.insert(unfilled.end(), {"--ads-fill", "0"});
  EXPECT_PLAYS(Play("video_failed.script", unfilled));
}

TEST_F(FrontendScripts, SwitchesStayOffAfterARestart) {
  EXPECT_PLAYS(Play("settings_off.script", {"--ads-fill", "0"}));
  const GameRun second = Play("settings_still_off.script", {"--ads-fill", "0"});
  EXPECT_PLAYS(second);
  EXPECT_NE(second.out.find("\"GlobalVars.sound\":false"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("\"GlobalVars.vib\":false"), std::string::npos) << second.out;
}

TEST_F(FrontendScripts, TheExitDialogEndsTheProgramWithStatusZeroAfterSaving) {
  const GameRun run = Play("exit_dialog.script", {"--ads-fill", "0"});
  EXPECT_PLAYS(run);
  cr::Logger log;
  cr::SaveStore store(save(), log);
  EXPECT_EQ(store.GetInt("frontendProbe", 0), 7);
}

}  // namespace
}  // namespace crtest
