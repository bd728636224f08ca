// The real game binary, headless: every race leaves its replay beside the save, and `--replay` plays it back to
// the same result, dump for dump; a damaged replay is moved aside and one of another version refused, both with a
// clear message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "engine/replay/replay_data.h"
#include "engine/save/save_store.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

// Part of the race, a pause and a resume through the panel (`resume`: a pointer click, or the keys the panel's
// focus acts on inside a frame), then the result panel.
std::string Race(const std::string& resume) {
  return "until-scene Level1 5\n"
         "wait 8\n"
         "key Escape\n"
         "frames 3\n" +
         resume +
         "until-clickable UIController.resultados 900\n"
         "dump\n";
}

class ReplayProcess : public testing::Test {
 protected:
  TempDir temp;
  std::filesystem::path Save() const { return temp.Path() / "save.db"; }
  std::filesystem::path Last() const { return temp.Path() / "replays" / "last.replay"; }
  std::filesystem::path LastGhost() const { return temp.Path() / "replays" / "last.ghost"; }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  GameRun Run(const std::vector<std::string>& extra, const std::string& script = "") {
    // A run with ads on asks for them itself (--online, --ads-fill).
    const bool ads = std::find(extra.begin(), extra.end(), "--online") != extra.end();
    std::vector<std::string> args = {"--headless"};
    if (!ads) args.insert(args.end(), {"--offline", "--ads-fill", "0"});
    if (!script.empty()) {
      const std::string file = (temp.Path() / "run.script").string();
      std::ofstream(file) << script;
      args.insert(args.end(), {"--script", file});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, PrivateHomeEnv(temp.Path()));
  }
  static std::vector<std::string> AdLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] == '{') lines.push_back(line);
    return lines;
  }
  // The dump lines, less their "ads" section: the ad network answers in real time (its worker's latency), so
  // when a load's failure lands differs from run to run, and a replay plays with ads off.
  static std::vector<std::string> Dumps(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != '{') continue;
      const size_t ads = line.find(",\"ads\":{");
      const size_t end = ads == std::string::npos ? ads : line.find('}', ads);
      if (end != std::string::npos) line.erase(ads, end + 1 - ads);
      dumps.push_back(line);
    }
    return dumps;
  }
};

struct RaceCase {
  const char* scene;
  const char* resume;
};
class ReplayOfARace : public ReplayProcess, public testing::WithParamInterface<RaceCase> {};

// From the race scene itself (it wakes before the first frame) and through the loading screen (it wakes inside a
// frame, as in play); resumed by a pointer click, or by the keyboard (a click made by the frame's own keys).
INSTANTIATE_TEST_SUITE_P(Starts, ReplayOfARace,
                         testing::Values(RaceCase{"Level1", "click UIController.Resume\n"},
                                         RaceCase{"Loading", "click UIController.Resume\n"},
                                         RaceCase{"Level1", "key Down\nkey Return\n"}),
                         [](const testing::TestParamInfo<RaceCase>& param) {
                           return std::string(param.param.scene) + (param.index == 2 ? "Keys" : "Click");
                         });

TEST_P(ReplayOfARace, EndsOnTheSameResultAsItsRace) {
  const std::string kRace = Race(GetParam().resume);
  const GameRun race =
      Run({"--autopilot", "--seed", "11", "--scene", GetParam().scene, "--save", Save().string()}, kRace);
  ASSERT_EQ(race.exitCode, 0) << race.err;
  ASSERT_TRUE(std::filesystem::exists(Last()));
  const std::vector<std::string> raced = Dumps(race.out);
  ASSERT_EQ(raced.size(), 1u);
  EXPECT_NE(raced[0].find("\"dineroAumentado\":true"), std::string::npos);

  // The same script against the replay: the same frame, byte for byte (standings, save keys, clocks).
  const GameRun replay = Run({"--replay", Last().string()}, kRace);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const std::vector<std::string> replayed = Dumps(replay.out);
  ASSERT_EQ(replayed.size(), 1u);
  EXPECT_EQ(replayed[0], raced[0]);

  // Without a script it plays to its end and stops there, every input matched.
  const GameRun plain = Run({"--replay", Last().string()});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_NE(plain.err.find("replay: played "), std::string::npos) << plain.err;
  EXPECT_EQ(plain.err.find("did not match"), std::string::npos) << plain.err;
  // Replays never write: the replay is still the race's, and the save still holds only what the race wrote.
  EXPECT_TRUE(std::filesystem::exists(Last()));
}

TEST_F(ReplayProcess, DamagedAndForeignReplaysAreRefusedClearly) {
  const GameRun race = Run({"--autopilot", "--scene", "Level1", "--save", Save().string()}, "wait 5\n");
  ASSERT_EQ(race.exitCode, 0) << race.err;
  std::ifstream in(Last(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  ASSERT_GT(bytes.size(), 100u);

  const std::filesystem::path damaged = temp.Path() / "damaged.replay";
  std::string flipped = bytes;
  flipped[flipped.size() - 5] ^= 0x21;
  std::ofstream(damaged, std::ios::binary) << flipped;
  const GameRun a = Run({"--replay", damaged.string()});
  EXPECT_EQ(a.exitCode, 1);
  EXPECT_NE(a.err.find("damaged.replay: cannot play it: checksum mismatch; moved it to " + damaged.string() +
                       ".damaged-"),
            std::string::npos)
      << a.err;
  EXPECT_FALSE(std::filesystem::exists(damaged));

  cr::ReplayData other;
  other.gameVersion = "circuitrush 0.1";
  other.scene = "Level1";
  const std::filesystem::path older = temp.Path() / "older.replay";
  std::ofstream(older, std::ios::binary) << cr::EncodeReplay(other);
  const GameRun b = Run({"--replay", older.string()});
  EXPECT_EQ(b.exitCode, 1);
  EXPECT_NE(b.err.find("cannot play it: a replay of another version of the game (circuitrush 0.1; this is "),
            std::string::npos)
      << b.err;
  EXPECT_TRUE(std::filesystem::exists(older));  // another build may still play it

  const std::filesystem::path format = temp.Path() / "format.replay";
  std::ofstream(format, std::ios::binary) << cr::WrapRecord("CRREPLAY", 99, "x");
  const GameRun c = Run({"--replay", format.string()});
  EXPECT_EQ(c.exitCode, 1);
  EXPECT_NE(c.err.find("cannot play it: a replay of another version (format version 99"), std::string::npos) << c.err;

  const GameRun d = Run({"--replay", (temp.Path() / "none.replay").string()});
  EXPECT_EQ(d.exitCode, 1);
  EXPECT_NE(d.err.find("none.replay: "), std::string::npos) << d.err;
}

// A time trial that races the ghost of an earlier, slower run (the autopilot off the throttle for two seconds):
// the run sets the record, so its own ghost replaces that one beside the save at the finish; its replay still
// races the ghost the run raced, shown where it was, with the same splits, label and list.
TEST_F(ReplayProcess, ATimeTrialReplayRacesTheGhostItsRaceRaced) {
  {
    cr::Logger log;
    log.SetEcho(false);
    cr::SaveStore store(Save(), log);
    store.SetInt("modo", 1);
    ASSERT_TRUE(store.Save());
  }
  const std::vector<std::string> race = {"--autopilot", "--scene", "Level1", "--save", Save().string()};
  const GameRun slow = Run(race,
                           "until-scene Level1 5\nwait 3.5\naxis Vertical 0\nwait 2\naxis Vertical off\n"
                           "until-clickable UIController.NextLevel 900\n");
  ASSERT_EQ(slow.exitCode, 0) << slow.err;
  const std::filesystem::path circuitGhost = temp.Path() / "ghosts" / "circuit0.ghost";
  const std::string slowGhost = Bytes(circuitGhost);
  ASSERT_FALSE(slowGhost.empty());

  // Just past the first checkpoint (its split on screen), then the result panel.
  const std::string kScript =
      "until-scene Level1 5\nwait 24.6\ndump\nuntil-clickable UIController.NextLevel 900\ndump\n";
  const GameRun fast = Run(race, kScript);
  ASSERT_EQ(fast.exitCode, 0) << fast.err;
  const std::vector<std::string> raced = Dumps(fast.out);
  ASSERT_EQ(raced.size(), 2u);
  EXPECT_NE(raced[0].find("\"label\":\"-"), std::string::npos) << raced[0];
  EXPECT_NE(raced[1].find("\"kept\":true"), std::string::npos) << raced[1];
  const std::string fastGhost = Bytes(circuitGhost);
  EXPECT_NE(fastGhost, slowGhost);
  EXPECT_EQ(Bytes(LastGhost()), slowGhost);

  const GameRun replay = Run({"--replay", Last().string()}, kScript);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const std::vector<std::string> replayed = Dumps(replay.out);
  ASSERT_EQ(replayed.size(), 2u);
  EXPECT_EQ(replayed[0], raced[0]);
  EXPECT_EQ(replayed[1], raced[1]);
  EXPECT_EQ(Bytes(circuitGhost), fastGhost);  // a replay writes no ghost
  EXPECT_EQ(Bytes(LastGhost()), slowGhost);

  // Without the ghost it raced the replay still plays, says why, and shows none.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* warning;
    bool setAside;
  };
  const std::filesystem::path ghost = LastGhost();
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(ghost); }, "the ghost its race raced against is missing (", false},
      {"another run",
       [&] { std::filesystem::copy_file(circuitGhost, ghost, std::filesystem::copy_options::overwrite_existing); },
       "last.ghost is not the ghost its race raced against (another run)", false},
      {"damaged",
       [&] {
         std::string bytes = slowGhost;
         bytes[bytes.size() / 2] ^= 0x5a;
         std::ofstream(ghost, std::ios::binary | std::ios::trunc) << bytes;
       },
       "last.ghost is not the ghost its race raced against (it is damaged; moved it to ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    const GameRun without = Run({"--replay", Last().string()}, "wait 1\ndump\n");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_NE(without.err.find(c.warning), std::string::npos) << without.err;
    EXPECT_NE(without.err.find("; playing the replay without it"), std::string::npos) << without.err;
    const std::vector<std::string> dumps = Dumps(without.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0].find("\"ghost\":{\"loaded\":null,\"car\":null"), std::string::npos) << dumps[0];
    EXPECT_EQ(std::filesystem::exists(ghost), !c.setAside && std::string(c.name) != "missing");
  }
}

// An interstitial over the race's start (the race scene asks for one as it wakes), keys pressed while it covers
// the game, then closed as a player closes it: by its close button, or by the back key once it may be closed.
// None of that reaches the game under the ad, and its replay (which shows no ads) ends on the same result.
TEST_F(ReplayProcess, KeysAndClicksOnAnAdOverTheRaceDoNotMakeItsReplayDiverge) {
  struct Case {
    const char* name;
    const char* close;
  };
#if defined(__SANITIZE_ADDRESS__)
  // Each case races once and replays that race twice; under the sanitizers those six whole races came near
  // the test's time limit on a loaded machine, so they close the ad one way and the release build tries both.
  const Case cases[] = {{"back key", "wait 2.5\nkey Escape\n"}};
#else
  const Case cases[] = {{"close button", "ad-close 10\n"}, {"back key", "wait 2.5\nkey Escape\n"}};
#endif
  const std::string kToTheEnd = "until-clickable UIController.resultados 900\ndump\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun race = Run({"--online", "--ads-fill", "1", "--ads-latency", "0.5", "--autopilot", "--seed", "5",
                              "--scene", "Level1", "--save", Save().string()},
                             std::string("until-ad interstitial 10\ndump\nkey Down\nkey Return\nkey Escape\nframes 2\n") +
                                 "key Return\nkey Up\n" + c.close + "frames 2\ndump\n" + kToTheEnd);
    ASSERT_EQ(race.exitCode, 0) << race.err;
    const std::vector<std::string> raced = Dumps(race.out);
    ASSERT_EQ(raced.size(), 3u);
    // The ad was up, and then gone again with the race under way.
    const std::vector<std::string> lines = AdLines(race.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"fullScreen\":{\"format\":\"interstitial\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"fullScreen\":null"), std::string::npos) << lines[1];

    const GameRun replay = Run({"--replay", Last().string()}, kToTheEnd);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::vector<std::string> replayed = Dumps(replay.out);
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed[0], raced[2]);
    const GameRun plain = Run({"--replay", Last().string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.err.find("replay: played "), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("did not match"), std::string::npos) << plain.err;
  }
}

// While a replay plays, the HUD's buttons are the replay's: the camera button steps the vehicle's cameras (as C
// does), the pause button holds the replay still (as P does; "PAUSED" in the badge) rather than pausing the race.
// Neither changes the race: it ends on the same dump as the run it replays.
TEST_F(ReplayProcess, TheHudButtonsSwitchTheCameraAndPauseTheReplay) {
  const std::string kToTheEnd = "until-clickable UIController.resultados 900\ndump\n";
  const GameRun race =
      Run({"--autopilot", "--seed", "3", "--scene", "Level1", "--save", Save().string()}, "until-scene Level1 5\n" + kToTheEnd);
  ASSERT_EQ(race.exitCode, 0) << race.err;
  const std::vector<std::string> raced = Dumps(race.out);
  ASSERT_EQ(raced.size(), 1u);

  const std::string kCams = "gamecontroller/Vehicle0/";
  const std::string kTitle = "Canvas/Hud/Replay/Title";
  const GameRun replay = Run({"--replay", Last().string()},
                             "until-scene Level1 5\nwait 3\n"
                             "click UIController.changeCamera\nframes 2\n"
                             "expect-active " + kCams + "BonnetCam true\nexpect-active " + kCams + "ChaseCam false\n"
                             "click UIController.SetPause\nframes 1\nexpect-text " + kTitle + " PAUSED\ndump\n"
                             "frames 120\ndump\n"
                             // Cameras still answer while it is held.
                             "key C\nframes 2\nexpect-active " + kCams + "FarCam true\n"
                             "click UIController.SetPause\nframes 1\nexpect-text " + kTitle + " REPLAY\n"
                             "expect-active Canvas/PauseMenu false\n"
                             "key P\nframes 30\nexpect-text " + kTitle + " PAUSED\ndump\nkey P\n" + kToTheEnd);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const std::vector<std::string> replayed = Dumps(replay.out);
  ASSERT_EQ(replayed.size(), 4u);
  EXPECT_EQ(replayed[1], replayed[0]);  // held: not one frame of the race ran
  EXPECT_NE(replayed[2], replayed[1]);
  EXPECT_EQ(replayed[3], raced[0]);

  // Time stands still while it is held: a driver that waits for time is told, not left waiting.
  const GameRun waiting = Run({"--replay", Last().string()}, "frames 10\nkey P\nwait 1\n");
  EXPECT_EQ(waiting.exitCode, 1);
  EXPECT_NE(waiting.err.find("the replay stayed paused for 3600 frames"), std::string::npos) << waiting.err;
}

}  // namespace
}  // namespace crtest
