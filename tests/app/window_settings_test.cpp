// The window opens as the player left it (size, full screen, monitor) and is remembered when the game closes;
// --window and --screenshot runs leave the player's settings alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/window_test_support.h"

namespace {

using Json = nlohmann::json;

class WindowSettingsTest : public crtest::WindowTest {
 protected:
  std::string Settings() const { return (temp / "settings.json").string(); }
  // Runs the title scene with `settings` in the file, writes one frame through the driver and quits; the
  // frame's size.
  std::pair<int, int> Run(const std::string& settings, std::vector<std::string> extra = {}) {
    if (!settings.empty()) crtest::WriteBytes(Settings(), settings);
    crtest::WriteBytes(temp / "run.script", "frames 2\nscreenshot " + (temp / "shot.png").string() + "\nquit\n");
    std::vector<std::string> args = {"--save", "none", "--offline", "--ads-fill", "0", "--settings", Settings(),
                                     "--script", (temp / "run.script").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env = crtest::PrivateHomeEnv(
        temp.Path(), {"DISPLAY=" + display(), "CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/render",
                      "LSAN_OPTIONS=suppressions=" + std::string(CR_TEST_FIXTURES) + "/render/lsan_window.supp"});
    run = crtest::RunGame(args, env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    crtest::Picture p;
    EXPECT_TRUE(p.Load((temp / "shot.png").string()));
    return {p.width, p.height};
  }
  Json Saved() const { return Json::parse(crtest::ReadBytes(Settings())); }
  crtest::GameRun run;
};

TEST_F(WindowSettingsTest, TheWindowOpensAtTheRememberedSizeAndKeepsItInFullScreen) {
  EXPECT_EQ(Run(R"({"windowWidth": 900, "windowHeight": 500})"), std::make_pair(900, 500));
  // Full screen fills the (1280 x 720) screen; the size kept for later is still the window's own.
  EXPECT_EQ(Run(R"({"windowWidth": 900, "windowHeight": 500, "fullscreen": true})"), std::make_pair(1280, 720));
  EXPECT_EQ(Saved()["fullscreen"], true);
  EXPECT_EQ(Saved()["windowWidth"], 900);
  EXPECT_EQ(Saved()["windowHeight"], 500);
}

TEST_F(WindowSettingsTest, AMonitorThatIsNotThereFallsBackToTheFirstAndSaysSo) {
  EXPECT_EQ(Run(R"({"display": 3, "windowWidth": 800, "windowHeight": 450})"), std::make_pair(800, 450));
  EXPECT_NE((run.out + run.err).find("monitor 3 is not there"), std::string::npos) << run.err;
  EXPECT_EQ(Saved()["display"], 0);
}

TEST_F(WindowSettingsTest, OneOffSizesAndScreenshotsLeaveTheSettingsAlone) {
  const std::string mine = R"({"windowWidth": 900, "windowHeight": 500})";
  EXPECT_EQ(Run(mine, {"--window", "640x360"}), std::make_pair(640, 360));
  EXPECT_EQ(Saved()["windowWidth"], 900);
  crtest::WriteBytes(Settings(), R"({"fullscreen": true})");
  const std::string shot = (temp / "only.png").string();
  std::vector<std::string> env = crtest::PrivateHomeEnv(
      temp.Path(), {"DISPLAY=" + display(), "CIRCUITRUSH_ASSETS=" + std::string(CR_TEST_FIXTURES) + "/render",
                    "LSAN_OPTIONS=suppressions=" + std::string(CR_TEST_FIXTURES) + "/render/lsan_window.supp"});
  run = crtest::RunGame({"--save", "none", "--offline", "--settings", Settings(), "--screenshot", shot, "--window",
                         "640x360"},
                        env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  crtest::Picture p;
  ASSERT_TRUE(p.Load(shot));
  EXPECT_EQ(p.width, 640);  // not full screen: a screenshot has the size it was asked for
  EXPECT_EQ(crtest::ReadBytes(Settings()), R"({"fullscreen": true})");
}

}  // namespace
