// The real game binary in a window under a private Xvfb: --screenshot, the driver's screenshot command, and
// the clear refusals without a display or with --headless.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/window_test_support.h"

namespace {

namespace fs = std::filesystem;

class GameWindowTest : public crtest::WindowTest {
 protected:
  // The child's whole environment: its own home and save, the render fixtures as the first asset folder.
  std::vector<std::string> Env(bool withDisplay = true) const {
    std::vector<std::string> env = {
        "HOME=" + temp.Path().string(),
        "XDG_DATA_HOME=" + (temp / "data").string(),
        "XDG_CONFIG_HOME=" + (temp / "config").string(),
        "CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/render",
        "LSAN_OPTIONS=suppressions=" + std::string(CR_TEST_FIXTURES) + "/render/lsan_window.supp",
        "ALSOFT_DRIVERS=null",  // a windowed game opens OpenAL; tests must not play through the speakers
    };
    if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    if (withDisplay) env.push_back("DISPLAY=" + display());
    return env;
  }
  std::vector<std::string> Args(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--save", (temp / "save.db").string(), "--offline"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string WriteScript(const std::string& text) const {
    std::string file = (temp / "run.script").string();
    crtest::WriteBytes(file, text);
    return file;
  }
};

TEST_F(GameWindowTest, ScreenshotWritesTheStartSceneAndExits) {
  const std::string shot = (temp / "shot.png").string();
  crtest::GameRun run = crtest::RunGame(Args({"--screenshot", shot, "--window", "960x540"}), Env());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  crtest::Picture p;
  ASSERT_TRUE(p.Load(shot)) << shot;
  EXPECT_EQ(p.width, 960);
  EXPECT_EQ(p.height, 540);
  EXPECT_GT(p.DistinctColours(), 10u);
  // The title's rect (800 x 120 canvas units, 120 above the centre; 0.75 pixels a unit here) has white ink,
  // and the orange badge is where the scene put it.
  cr::Rect title{480 - 300, 270 - 90 - 45, 600, 90};
  EXPECT_GT(p.Bright(title), 2000);
  const unsigned char* badge = p.At(480 + 300, 270 + 150);
  EXPECT_GT(badge[0], 200);
  EXPECT_LT(badge[2], 60);
}

TEST_F(GameWindowTest, DriverScreenshotCommandWritesTheFrame) {
  const std::string shot = (temp / "from-script.png").string();
  crtest::GameRun run =
      crtest::RunGame(Args({"--script", WriteScript("frames 2\nscreenshot " + shot + "\nexpect-scene Shot\n")}), Env());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  crtest::Picture p;
  ASSERT_TRUE(p.Load(shot));
  EXPECT_EQ(p.width, 1280);

  // A file that cannot be written fails the script line and names the file.
  const std::string nowhere = (temp / "no-such-folder" / "x.png").string();
  run = crtest::RunGame(Args({"--script", WriteScript("screenshot " + nowhere + "\n")}), Env());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(nowhere), std::string::npos) << run.err;
}

// F3 from a script toggles the frame-rate line as a typed F3 does; the line changes only a band at the top
// of the picture.
TEST_F(GameWindowTest, F3ShowsTheFrameRateLineOnOneLine) {
  const std::string before = (temp / "before.png").string(), after = (temp / "after.png").string();
  crtest::GameRun run = crtest::RunGame(
      Args({"--window", "1280x720", "--script",
            WriteScript("frames 2\nscreenshot " + before + "\nkey F3\nframes 2\nscreenshot " + after + "\n")}),
      Env());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  crtest::Picture a, b;
  ASSERT_TRUE(a.Load(before));
  ASSERT_TRUE(b.Load(after));
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int firstChanged = -1, lastChanged = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) {
        if (firstChanged < 0) firstChanged = y;
        lastChanged = y;
        break;
      }
  ASSERT_GE(firstChanged, 0) << "F3 drew nothing";
  EXPECT_LT(firstChanged, 20);
  EXPECT_LT(lastChanged, 60);
}

TEST_F(GameWindowTest, HeadlessRunsRefuseScreenshots) {
  crtest::GameRun run = crtest::RunGame(
      Args({"--headless", "--script", WriteScript("screenshot " + (temp / "x.png").string() + "\n")}), Env(false));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("screenshot needs a window"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(temp / "x.png"));
}

// Needs no Xvfb, but lives here with its siblings; it runs even where the others skip.
TEST(GameWithoutDisplay, SaysSoAndSuggestsHeadless) {
  crtest::TempDir temp;
  std::vector<std::string> env = {"HOME=" + temp.Path().string(), "XDG_DATA_HOME=" + (temp / "data").string(),
                                  "CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/render"};
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
  crtest::GameRun run = crtest::RunGame({"--save", (temp / "save.db").string(), "--frames", "1"}, env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
}

}  // namespace
