// The Controls page of the settings screen: shows the driving keys, rebinds them by tap, keyboard or pad,
// saves them at once, and hands the back key to the screen only when it has nothing to close.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/key_bindings.h"
#include "engine/settings/settings_file.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_focus.h"
#include "game/frontend/key_bindings_page.h"
#include "tests/game/frontend/frontend_world.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

using cr::DriveAction;
using cr::Key;
using S = cr::KeyBindings::Slots;

constexpr const char* kPage = "Canvas/ControlsPage";
constexpr const char* kBrake2 = "Canvas/ControlsPage/Brake/Key2";

class ControlsPage : public testing::Test {
 protected:
  void SetUp() override {
    world.rt().SetSettingsFile(std::make_unique<cr::SettingsFile>(temp / "settings.json", world.rt().log));
    ASSERT_EQ(world.Open("Settings"), "");
  }
  void Press(Key key) {
    world.rt().input.KeyEvent(key, true);
    world.Frames(1);
    world.rt().input.KeyEvent(key, false);
    world.Frames(1);
  }
  const cr::KeyBindings& Keys() { return world.rt().settings.keys; }
  nlohmann::json Saved() { return nlohmann::json::parse(ReadBytes(temp / "settings.json")); }

  TempDir temp;
  FrontendWorld world;
};

TEST_F(ControlsPage, ShowsTheKeysAndRebindsAKeyByTapSavingItAtOnce) {
  EXPECT_FALSE(world.Active(kPage));
  world.Tap("Canvas/Panel/Controls");
  ASSERT_TRUE(world.Active(kPage));
  EXPECT_FALSE(world.Active("Canvas/Panel"));
  EXPECT_EQ(world.TextAt("Canvas/ControlsPage/Accelerate/Key1/Label"), "UP");
  EXPECT_EQ(world.TextAt(std::string(kBrake2) + "/Label"), "S");

  world.Tap(kBrake2);
  EXPECT_EQ(world.TextAt(std::string(kBrake2) + "/Label"), "...");
  EXPECT_EQ(world.Picture(kBrake2), "ui/button_orange.png");
  EXPECT_NE(world.TextAt("Canvas/ControlsPage/Hint").find("NEW KEY OR PAD BUTTON"), std::string::npos);
  Press(Key::Tab);  // keys with jobs of their own are not taken
  EXPECT_EQ(world.TextAt(std::string(kBrake2) + "/Label"), "...");
  Press(Key::K);
  EXPECT_EQ(world.TextAt(std::string(kBrake2) + "/Label"), "K");
  EXPECT_EQ(world.Picture(kBrake2), "ui/button.png");
  EXPECT_EQ(Keys().Of(DriveAction::Brake), (S{Key::Down, Key::K}));
  EXPECT_EQ(Saved()["keys"]["brake"], nlohmann::json::array({"Down", "K"}));

  // The car drives with the new key straight away.
  world.rt().input.KeyEvent(Key::K, true);
  world.Frames(30);
  EXPECT_LT(world.rt().input.GetAxis("Vertical"), -0.9f);
  world.rt().input.KeyEvent(Key::K, false);
}

TEST_F(ControlsPage, AKeyInUseSwapsAndDefaultsPutEverythingBack) {
  world.Tap("Canvas/Panel/Controls");
  world.Tap("Canvas/ControlsPage/Accelerate/Key1");
  Press(Key::Left);  // steer left's first key
  EXPECT_EQ(Keys().Of(DriveAction::Accelerate), (S{Key::Left, Key::W}));
  EXPECT_EQ(Keys().Of(DriveAction::SteerLeft), (S{Key::Up, Key::A}));
  EXPECT_EQ(world.TextAt("Canvas/ControlsPage/SteerLeft/Key1/Label"), "UP");
  world.Tap("Canvas/ControlsPage/Defaults");
  EXPECT_EQ(Keys(), cr::KeyBindings{});
  EXPECT_EQ(world.TextAt("Canvas/ControlsPage/Accelerate/Key1/Label"), "UP");
  EXPECT_EQ(Saved()["keys"]["accelerate"], nlohmann::json::array({"Up", "W"}));
}

TEST_F(ControlsPage, TheBackKeyCancelsTheWaitThenClosesThePageThenLeaves) {
  world.Tap("Canvas/Panel/Controls");
  world.Tap(kBrake2);
  world.Back();
  EXPECT_TRUE(world.Active(kPage));  // only the wait ended
  EXPECT_EQ(world.TextAt(std::string(kBrake2) + "/Label"), "S");
  EXPECT_EQ(Keys(), cr::KeyBindings{});
  world.Back();
  EXPECT_FALSE(world.Active(kPage));
  EXPECT_TRUE(world.Active("Canvas/Panel"));
  EXPECT_EQ(world.sceneName(), "Settings");
  // The on-screen back button does the same as the key.
  world.Tap("Canvas/Panel/Controls");
  world.Tap("Canvas/Back");
  EXPECT_FALSE(world.Active(kPage));
  EXPECT_EQ(world.sceneName(), "Settings");
  world.Back();
  EXPECT_TRUE(world.UntilScene("Menu"));
}

TEST_F(ControlsPage, WorksWithTheKeyboardFocusAndThePad) {
  cr::UiFocus& focus = world.scene().Service<cr::UiFocus>();
  auto focusedName = [&] { return focus.focused() ? focus.focused()->gameObject().name : std::string("none"); };
  auto click = [&] {
    focus.Press();
    world.Frames(1);
    focus.Release();
    world.Frames(1);
  };
  // Tab (or the d-pad) to CONTROLS, Enter (or A).
  for (int i = 0; i < 8 && focusedName() != "Controls"; ++i) {
    focus.Next();
    world.Frames(1);
  }
  ASSERT_EQ(focusedName(), "Controls");
  click();
  ASSERT_TRUE(world.Active(kPage));
  // Down the first column with the d-pad to brake's first key.
  const cr::Button* target = &world.Get<cr::Button>("Canvas/ControlsPage/Brake/Key1");
  for (int i = 0; i < 12 && focus.focused() != target; ++i) {
    focus.Move({0, 1});
    world.Frames(1);
  }
  ASSERT_EQ(focus.focused(), target) << focusedName();
  click();
  Press(Key::Space);
  EXPECT_EQ(Keys().Of(DriveAction::Brake), (S{Key::Space, Key::S}));

  // A pad player binds a shoulder button the same way; A and the d-pad keep moving and clicking.
  const cr::Button* second = &world.Get<cr::Button>("Canvas/ControlsPage/Brake/Key2");
  focus.Move({1, 0});
  world.Frames(1);
  ASSERT_EQ(focus.focused(), second) << focusedName();
  click();
  Press(Key::PadDown);
  EXPECT_EQ(world.TextAt("Canvas/ControlsPage/Brake/Key2/Label"), "...") << "the d-pad binds nothing";
  Press(Key::PadLeftShoulder);
  EXPECT_EQ(Keys().Of(DriveAction::Brake), (S{Key::Space, Key::PadLeftShoulder}));
  EXPECT_EQ(world.TextAt("Canvas/ControlsPage/Brake/Key2/Label"), "PAD LB");
}

}  // namespace
}  // namespace crtest
