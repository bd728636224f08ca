// The GRAPHICS button of the settings screen: shows the mode in effect (the file's, or --graphics for this
// run), steps auto -> high -> low by tap, keyboard or pad, and writes the choice to the settings file at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_file.h"
#include "engine/ui/ui_focus.h"
#include "tests/game/frontend/frontend_world.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

constexpr const char* kButton = "Canvas/Panel/Graphics";
constexpr const char* kLabel = "Canvas/Panel/Graphics/Label";

class GraphicsRowTest : public testing::Test {
 protected:
  void Open(const std::string& fileText, const std::string& thisRun = "") {
    WriteBytes(temp / "settings.json", fileText);
    auto file = std::make_unique<cr::SettingsFile>(temp / "settings.json", world.rt().log);
    file->Load(world.rt().settings);
    world.rt().SetSettingsFile(std::move(file));
    world.rt().settings.graphicsThisRun = thisRun;
    ASSERT_EQ(world.Open("Settings"), "");
  }
  nlohmann::json Saved() { return nlohmann::json::parse(ReadBytes(temp / "settings.json")); }

  TempDir temp;
  FrontendWorld world;
};

TEST_F(GraphicsRowTest, EachTapStepsTheModeRoundAndSavesIt) {
  Open(R"({"graphics": "auto", "fullscreen": true})");
  EXPECT_EQ(world.TextAt(kLabel), "GRAPHICS: AUTO");
  const struct {
    const char* label;
    const char* saved;
  } steps[] = {{"GRAPHICS: HIGH", "high"}, {"GRAPHICS: LOW", "low"}, {"GRAPHICS: AUTO", "auto"}};
  for (const auto& step : steps) {
    world.Tap(kButton);
    EXPECT_EQ(world.TextAt(kLabel), step.label);
    EXPECT_EQ(world.rt().settings.GraphicsInEffect(), step.saved);
    EXPECT_EQ(Saved()["graphics"], step.saved);
    EXPECT_EQ(Saved()["fullscreen"], true);  // the rest of the file stays as it was
  }
}

TEST_F(GraphicsRowTest, ShowsTheCommandLineModeAndAChoiceReplacesIt) {
  Open(R"({"graphics": "high"})", "low");
  EXPECT_EQ(world.TextAt(kLabel), "GRAPHICS: LOW");
  EXPECT_EQ(Saved()["graphics"], "high");  // opening the screen writes nothing
  world.Tap(kButton);  // the step is from what is in effect, and now holds for good
  EXPECT_EQ(world.TextAt(kLabel), "GRAPHICS: AUTO");
  EXPECT_EQ(world.rt().settings.graphicsThisRun, "");
  EXPECT_EQ(Saved()["graphics"], "auto");
}

TEST_F(GraphicsRowTest, ABadValueInTheFileShowsAutoAndIsReplacedOnlyWhenChosen) {
  Open(R"({"graphics": "ultra"})");
  EXPECT_EQ(world.TextAt(kLabel), "GRAPHICS: AUTO");
  EXPECT_EQ(Saved()["graphics"], "ultra");
  world.Tap(kButton);
  EXPECT_EQ(Saved()["graphics"], "high");
}

TEST_F(GraphicsRowTest, TheKeyboardFocusAndThePadReachIt) {
  Open("{}");
  cr::UiFocus& focus = world.scene().Service<cr::UiFocus>();
  auto focusedName = [&] { return focus.focused() ? focus.focused()->gameObject().name : std::string("none"); };
  for (int i = 0; i < 8 && focusedName() != "Controls"; ++i) {
    focus.Next();
    world.Frames(1);
  }
  ASSERT_EQ(focusedName(), "Controls");
  focus.Move({1, 0});  // right on the d-pad, from CONTROLS to its neighbour
  world.Frames(1);
  ASSERT_EQ(focusedName(), "Graphics");
  focus.Press();
  world.Frames(1);
  focus.Release();
  world.Frames(1);
  EXPECT_EQ(world.TextAt(kLabel), "GRAPHICS: HIGH");
  EXPECT_EQ(Saved()["graphics"], "high");
}

}  // namespace
}  // namespace crtest
