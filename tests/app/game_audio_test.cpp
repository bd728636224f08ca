// Which audio backend the real game binary plays through: OpenAL in a window, the silent backend when no
// device opens (one line says so) and always when headless, where no device is ever opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/window_test_support.h"

namespace {

class GameAudioTest : public crtest::WindowTest {
 protected:
  // ALSOFT_DRIVERS picks OpenAL Soft's output: "null" plays nowhere, "wave" with no file set opens nothing.
  std::vector<std::string> Env(const std::string& drivers, bool withDisplay = true) const {
    std::vector<std::string> env = {
        "HOME=" + temp.Path().string(),
        "XDG_DATA_HOME=" + (temp / "data").string(),
        "XDG_CONFIG_HOME=" + (temp / "config").string(),
        "CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/render",
        "LSAN_OPTIONS=suppressions=" + std::string(CR_TEST_FIXTURES) + "/render/lsan_window.supp",
        "ALSOFT_DRIVERS=" + drivers,
    };
    if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    if (withDisplay) env.push_back("DISPLAY=" + display());
    return env;
  }
  crtest::GameRun Run(std::vector<std::string> mode, const std::vector<std::string>& env) const {
    std::vector<std::string> args = {"--save", (temp / "save.db").string(), "--offline"};
    args.insert(args.end(), mode.begin(), mode.end());
    return crtest::RunGame(args, env);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(GameAudioTest, AWindowPlaysThroughOpenAl) {
  const crtest::GameRun run = Run({"--frames", "3", "--screenshot", (temp / "a.png").string()}, Env("null"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.err, "audio backend: OpenAL Soft"), 1) << run.err;
}

TEST_F(GameAudioTest, WithoutADeviceOneLineSaysSoAndTheGameRunsOn) {
  const crtest::GameRun run = Run({"--frames", "3", "--screenshot", (temp / "a.png").string()}, Env("wave"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.err, "sound device"), 1) << run.err;
  EXPECT_EQ(Count(run.err, "audio backend"), 0) << "keeps the silent backend it started with\n" << run.err;
}

TEST_F(GameAudioTest, HeadlessNeverOpensADevice) {
  // With "wave" an attempt would log the no-device line; headless makes none.
  const crtest::GameRun run = Run({"--headless", "--seconds", "0.5"}, Env("wave", /*withDisplay=*/false));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Count(run.err, "sound device"), 0) << run.err;
  EXPECT_EQ(Count(run.err, "OpenAL"), 0) << run.err;
}

}  // namespace
