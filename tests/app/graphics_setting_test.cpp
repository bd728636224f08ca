// The graphics mode in the real game in a window: --graphics goes over the settings file for one run, the
// settings screen's button shows what is in effect, and a choice there applies at once and is kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/window_test_support.h"

namespace {

using Json = nlohmann::json;

class GraphicsSettingTest : public crtest::WindowTest {
 protected:
  std::string Settings() const { return (temp / "settings.json").string(); }
  crtest::GameRun Run(const std::string& script, std::vector<std::string> extra = {}) {
    crtest::WriteBytes(temp / "run.script", script + "quit\n");
    std::vector<std::string> args = {"--scene",    "Settings", "--save", "none", "--offline", "--ads-fill", "0",
                                     "--settings", Settings(), "--script", (temp / "run.script").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The GL driver's own leaks are not the game's (the window tests' suppressions).
    crtest::GameRun run = crtest::RunGame(
        args, crtest::PrivateHomeEnv(temp.Path(), {"DISPLAY=" + display(), "LSAN_OPTIONS=suppressions=" +
                                                                              std::string(CR_TEST_FIXTURES) +
                                                                              "/render/lsan_window.supp"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
  }
  Json Saved() const { return Json::parse(crtest::ReadBytes(Settings())); }
  static bool Says(const crtest::GameRun& run, const std::string& text) {
    return (run.out + run.err).find(text) != std::string::npos;
  }
};

TEST_F(GraphicsSettingTest, TheCommandLineHoldsForOneRunAndTheButtonsChoiceIsKept) {
  crtest::WriteBytes(Settings(), R"({"graphics": "high"})");
  crtest::GameRun run = Run(
      "frames 2\nexpect-text Canvas/Panel/Graphics/Label GRAPHICS: LOW\n"
      "click GraphicsRow.onGraphics\nframes 2\nexpect-text Canvas/Panel/Graphics/Label GRAPHICS: AUTO\n",
      {"--graphics", "low"});
  EXPECT_TRUE(Says(run, "graphics: low (render scale 0.50, scenery 0.50)")) << run.err;
  EXPECT_TRUE(Says(run, "graphics: auto (render scale 1.00, scenery 1.00)")) << run.err;
  EXPECT_EQ(Saved()["graphics"], "auto");

  // A run that chooses nothing leaves the file's mode alone: --graphics is never written back.
  crtest::WriteBytes(Settings(), R"({"graphics": "high"})");
  run = Run("frames 2\nexpect-text Canvas/Panel/Graphics/Label GRAPHICS: LOW\n", {"--graphics", "low"});
  EXPECT_EQ(Saved()["graphics"], "high");
  run = Run("frames 2\nexpect-text Canvas/Panel/Graphics/Label GRAPHICS: HIGH\n");
  EXPECT_TRUE(Says(run, "graphics: high (render scale 1.00")) << run.err;
}

}  // namespace
