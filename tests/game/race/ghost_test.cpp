// The ghost of a time trial as data and on the disk: poses between samples, the file read back as written, and
// damaged or foreign files moved aside and named; the split texts.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "game/race/ghost_store.h"
#include "game/race/split_times.h"
#include "tests/support/temp_dir.h"

namespace {

// A short run whose values can be worked out by hand. The circuit defaults to 2, the one the store
// tests ask for; another number makes a ghost that does not belong to that file.
GhostRun SampleRun(int circuit = 2) {
  GhostRun run;
  run.circuit = circuit;
  run.vehicle = 3;
  run.accelLevel = 4;
  run.speedLevel = 1;
  run.bestTime = "83.4";
  // Sample i stands at x = 2i, turned 10i degrees about y, so the last of the four is at x = 6 and
  // 30 degrees. The samples are 0.04 s apart, which makes the run 0.12 s long.
  for (int i = 0; i < 4; ++i) {
    GhostPose p;
    p.position = {static_cast<float>(i) * 2, 1, 0};
    p.rotation = cr::AngleAxis(static_cast<float>(i) * 10, {0, 1, 0});
    run.samples.push_back(p);
  }
  run.checkpoints = {0.05f, 0.09f};
  run.finishTime = 0.12f;
  return run;
}

TEST(GhostRun, PosesAreInterpolatedFromTheGridToTheLastSample) {
  const GhostRun run = SampleRun();
  EXPECT_FLOAT_EQ(run.PoseAt(-1)->position.x, 0);  // before the clock: on the grid
  EXPECT_FLOAT_EQ(run.PoseAt(0)->position.x, 0);
  EXPECT_NEAR(run.PoseAt(0.06f)->position.x, 3, 1e-4);  // halfway between samples 1 and 2
  const float yaw = cr::QuaternionToEuler(run.PoseAt(0.06f)->rotation).y;
  // Halfway from 10 to 20 degrees: the rotation is interpolated along with the position.
  EXPECT_NEAR(yaw, 15, 1e-2);
  // The end itself still has a pose, that of the last sample; just past it there is none. A run
  // without samples has no pose even at time 0.
  EXPECT_NEAR(run.PoseAt(run.Duration())->position.x, 6, 1e-4);
  EXPECT_FALSE(run.PoseAt(run.Duration() + 0.01f).has_value());  // finished
  EXPECT_FALSE(GhostRun().PoseAt(0).has_value());
}

TEST(GhostStore, AGhostReadsBackAsWrittenAndAMissingOneIsNone) {
  crtest::TempDir dir;
  cr::Logger log;
  log.SetEcho(false);
  // Only the folder of the save path matters here: save.db is never created, and the ghost goes
  // into a ghosts folder beside it, one file per circuit.
  const auto file = GhostPath(dir.Path() / "save.db", 2);
  EXPECT_EQ(file, dir.Path() / "ghosts" / "circuit2.ghost");
  EXPECT_TRUE(GhostPath({}, 2).empty());
  // A circuit with no ghost yet is an ordinary case, so it gives no run and also logs nothing.
  EXPECT_FALSE(LoadGhost(file, 2, log).run.has_value());
  EXPECT_TRUE(log.Lines().empty());

  ASSERT_TRUE(SaveGhost(file, SampleRun(), log));
  const LoadedGhost back = LoadGhost(file, 2, log);
  ASSERT_TRUE(back.run.has_value());
  EXPECT_EQ(back.run->bestTime, "83.4");
  EXPECT_EQ(back.run->vehicle, 3);
  EXPECT_EQ(back.run->accelLevel, 4);
  EXPECT_EQ(back.run->speedLevel, 1);
  EXPECT_EQ(back.run->samples.size(), 4u);
  // Compared exactly, so the floats must come back from the file without any rounding.
  EXPECT_EQ(back.run->checkpoints, SampleRun().checkpoints);
  EXPECT_FLOAT_EQ(back.run->finishTime, 0.12f);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(GhostStore, DamagedAndForeignGhostsAreSetAsideAndNamed) {
  const std::string good = cr::WrapRecord("CRGHOST1", 1, EncodeGhostRun(SampleRun()));
  std::string flipped = good;
  // Flips one bit near the end. The size stays right, so the length check cannot catch it and the
  // checksum has to.
  flipped[flipped.size() - 3] ^= 0x40;
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // Where a payload is wrapped anew, its length and checksum are valid, so the load must get as
  // far as the later checks. Cutting the payload to 40 bytes before wrapping leaves only its inner
  // counts wrong.
  const Case cases[] = {
      {"a flipped byte", flipped, "checksum mismatch"},
      {"cut short", good.substr(0, good.size() / 2), "length"},
      {"another circuit's", cr::WrapRecord("CRGHOST1", 1, EncodeGhostRun(SampleRun(5))), "ghost of circuit 5"},
      {"another format version", cr::WrapRecord("CRGHOST1", 9, EncodeGhostRun(SampleRun())), "format version 9"},
      {"not a ghost at all", "hello", "not a CRGHOST file"},
      {"counts past the end", cr::WrapRecord("CRGHOST1", 1, EncodeGhostRun(SampleRun()).substr(0, 40)), "counts"},
  };
  for (const Case& c : cases) {
    // A new folder and log for each case, so a file or warning from an earlier one cannot satisfy
    // the checks.
    crtest::TempDir dir;
    cr::Logger log;
    log.SetEcho(false);
    const auto file = GhostPath(dir.Path() / "save.db", 2);
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // load reads them.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const LoadedGhost loaded = LoadGhost(file, 2, log);
    EXPECT_FALSE(loaded.run.has_value()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
    ASSERT_FALSE(loaded.setAside.empty()) << c.what;
    EXPECT_NE(loaded.setAside.string().find("circuit2.ghost.damaged-"), std::string::npos) << c.what;
    std::ifstream kept(loaded.setAside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes) << c.what;  // nothing lost
    EXPECT_TRUE(log.Contains(cr::LogLevel::Warning, loaded.setAside.string())) << c.what;
    EXPECT_TRUE(log.Contains(c.why)) << c.what;
  }
}

TEST(SplitTimes, TheDeltaReadsInHundredthsWithItsSignAndColour) {
  struct Case {
    float time;
    std::optional<float> ghost;
    const char* text;
    int sign;  // -1 green, +1 red, 0 white
  };
  // A gap of -0.003 s rounds to zero and must read as a white "+0.00", not a green "-0.00". Gaps
  // over a minute stay in seconds, and without a ghost time the text is empty.
  const Case cases[] = {
      {20.00f, 20.42f, "-0.42", -1}, {21.10f, 20.00f, "+1.10", 1}, {20.00f, 20.00f, "+0.00", 0},
      {80.00f, 14.50f, "+65.50", 1}, {20.001f, 20.004f, "+0.00", 0}, {20.f, std::nullopt, "", 0},
  };
  for (const Case& c : cases) {
    Split s;
    s.time = c.time;
    s.ghostTime = c.ghost;
    EXPECT_EQ(s.DeltaText(), c.text) << c.time;
    const cr::Color colour = s.DeltaColor();
    // White is tested first because its green and red are equal and would otherwise count as
    // behind.
    const int shown = colour == cr::Color{1, 1, 1, 1} ? 0 : colour.g > colour.r ? -1 : 1;
    EXPECT_EQ(shown, c.sign) << c.time;
  }
  // Hundredths are rounded, not cut: 83.456 s is one minute and 23.46. Seconds below ten get a
  // leading zero.
  EXPECT_EQ(FormatSplitTime(83.456f), "1:23.46");
  EXPECT_EQ(FormatSplitTime(5.f), "0:05.00");
}

}  // namespace
