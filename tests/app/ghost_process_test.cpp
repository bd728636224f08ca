// The real game binary, headless, time trials on circuit 0 with the autopilot: the run that sets the record
// leaves a ghost beside the save; the next run shows it and splits against it, ahead or behind; a slower run
// keeps the old ghost; a damaged ghost is set aside and the race runs without one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

using Json = nlohmann::json;

// Throttle off for two seconds after the start: the same line, a slower time.
constexpr const char* kSlow = "until-scene Level1 5\nwait 3.5\naxis Vertical 0\nwait 2\naxis Vertical off\n";
constexpr const char* kFast = "until-scene Level1 5\n";
constexpr const char* kAtFirstCheckpoint = "wait 24.6\ndump\n";  // just past the first (21.1 s of race time, from the grid)
constexpr const char* kToTheEnd = "until-clickable UIController.NextLevel 900\ndump\n";

class GhostProcess : public testing::Test {
 protected:
  TempDir temp;
  std::filesystem::path Save() const { return temp.Path() / "save.db"; }
  std::filesystem::path Ghost() const { return temp.Path() / "ghosts" / "circuit0.ghost"; }
  void SetUp() override {
    cr::Logger log;
    log.SetEcho(false);
    cr::SaveStore store(Save(), log);
    store.SetInt("modo", 1);
    ASSERT_TRUE(store.Save());
  }
  std::vector<Json> Run(const std::string& script, std::string* err = nullptr, std::vector<std::string> extra = {}) {
    const std::string file = (temp.Path() / "run.script").string();
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--offline", "--ads-fill", "0", "--autopilot", "--scene", "Level1",
                                     "--save",     Save().string(), "--script", file};
    args.insert(args.end(), extra.begin(), extra.end());
    const GameRun run = RunGame(args, PrivateHomeEnv(temp.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (err) *err = run.err;
    std::vector<Json> dumps;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] == '{') dumps.push_back(Json::parse(line));
    return dumps;
  }
  std::string GhostBytes() const {
    std::ifstream in(Ghost(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Every split of the run has a ghost time and reads with this sign.
void ExpectSplits(const Json& ghost, char sign) {
  const Json& splits = ghost.at("splits");
  ASSERT_EQ(splits.size(), 4u) << ghost;
  for (const Json& s : splits) {
    ASSERT_FALSE(s.at("ghost").is_null()) << s;
    EXPECT_EQ(s.at("delta").get<std::string>().at(0), sign) << s;
    EXPECT_EQ(s.at("time").get<float>() < s.at("ghost").get<float>(), sign == '-') << s;
  }
  const Json& list = ghost.at("list");
  ASSERT_EQ(list.size(), 5u) << ghost;
  EXPECT_EQ(list[4].get<std::string>().rfind("FINISH", 0), 0u) << list;
  EXPECT_NE(list[4].get<std::string>().find(sign), std::string::npos) << list;
}

TEST_F(GhostProcess, TheRecordRunBecomesTheGhostThatTheNextRunsRaceAgainst) {
  // No ghost yet: the checkpoint times alone, and the run is kept.
  std::vector<Json> first = Run(std::string(kSlow) + kToTheEnd);
  ASSERT_EQ(first.size(), 1u);
  const Json& firstEnd = first[0].at("ghost");
  EXPECT_TRUE(firstEnd.at("loaded").is_null());
  EXPECT_TRUE(firstEnd.at("car").is_null());
  EXPECT_EQ(firstEnd.at("splits").size(), 4u);
  EXPECT_EQ(firstEnd.at("list").size(), 5u);
  EXPECT_TRUE(firstEnd.at("kept").get<bool>());
  const std::string slowRecord = first[0].at("keys").at("circuitoTime0");
  ASSERT_TRUE(std::filesystem::exists(Ghost()));

  // A faster run: the ghost is shown behind it, the splits are negative, and it becomes the ghost.
  std::vector<Json> fast = Run(std::string(kFast) + kAtFirstCheckpoint + kToTheEnd);
  ASSERT_EQ(fast.size(), 2u);
  const Json& passing = fast[0].at("ghost");
  EXPECT_EQ(passing.at("loaded").at("bestTime"), slowRecord);
  EXPECT_TRUE(passing.at("car").at("shown").get<bool>());
  ASSERT_FALSE(passing.at("label").is_null()) << passing;
  EXPECT_EQ(passing.at("label").get<std::string>().at(0), '-') << passing;
  ExpectSplits(fast[1].at("ghost"), '-');
  EXPECT_TRUE(fast[1].at("ghost").at("kept").get<bool>());
  const std::string fastRecord = fast[1].at("keys").at("circuitoTime0");
  EXPECT_LT(std::stof(fastRecord), std::stof(slowRecord));
  const std::string fastGhost = GhostBytes();

  // A slower run again: positive splits, the record and its ghost stay.
  std::vector<Json> slow = Run(std::string(kSlow) + kToTheEnd);
  ASSERT_EQ(slow.size(), 1u);
  EXPECT_EQ(slow[0].at("ghost").at("loaded").at("bestTime"), fastRecord);
  ExpectSplits(slow[0].at("ghost"), '+');
  EXPECT_FALSE(slow[0].at("ghost").at("kept").get<bool>());
  EXPECT_EQ(slow[0].at("keys").at("circuitoTime0"), fastRecord);
  EXPECT_EQ(GhostBytes(), fastGhost);
}

TEST_F(GhostProcess, ADamagedGhostIsSetAsideAndTheRaceRunsWithoutOne) {
  Run(std::string(kFast) + kToTheEnd);
  std::string bytes = GhostBytes();
  ASSERT_GT(bytes.size(), 100u);
  bytes[bytes.size() / 2] ^= 0x5a;
  std::ofstream(Ghost(), std::ios::binary | std::ios::trunc) << bytes;

  std::string err;
  std::vector<Json> dumps = Run(std::string(kFast) + "wait 1\ndump\n", &err);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(dumps[0].at("ghost").at("loaded").is_null());
  EXPECT_FALSE(std::filesystem::exists(Ghost()));
  size_t aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Ghost().parent_path()))
    if (entry.path().filename().string().rfind("circuit0.ghost.damaged-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1u);
  EXPECT_NE(err.find("circuit0.ghost is damaged or foreign (checksum mismatch); moved it to"), std::string::npos)
      << err;
}

TEST_F(GhostProcess, TheSettingHidesTheCarAndKeepsTheSplits) {
  Run(std::string(kSlow) + kToTheEnd);
  const std::filesystem::path settings = temp.Path() / "settings.json";
  std::ofstream(settings) << "{\"ghost\": false}";
  std::vector<Json> dumps = Run(std::string(kFast) + kToTheEnd, nullptr, {"--settings", settings.string()});
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_FALSE(dumps[0].at("ghost").at("loaded").is_null());
  EXPECT_TRUE(dumps[0].at("ghost").at("car").is_null());
  ExpectSplits(dumps[0].at("ghost"), '-');
}

TEST_F(GhostProcess, OutsideTheTimeTrialThereIsNoGhostSection) {
  cr::Logger log;
  log.SetEcho(false);
  {
    cr::SaveStore store(Save(), log);
    store.SetInt("modo", 0);
    ASSERT_TRUE(store.Save());
  }
  std::vector<Json> dumps = Run(std::string(kFast) + "wait 1\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(dumps[0].at("ghost").is_null());
}

}  // namespace
}  // namespace crtest
