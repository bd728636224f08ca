// The settings switches, the achievements screen and the pointer hand.
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_file.h"
#include "game/frontend/move_element_canvas.h"
#include "game/frontend/ui_place.h"
#include "game/state/save_keys.h"
#include "tests/game/frontend/frontend_world.h"
#include "tests/support/temp_dir.h"

namespace crtest {
namespace {

// Checks three small pieces of the frontend against the state behind them. The switch tests follow
// one change through memory, storage and picture; sound and vibration are kept in the preferences,
// while the ghost switch lives in the runtime settings and a JSON file. The achievements tests
// fill the preferences first and compare the pictures with them, then try a scene file that must
// be refused. The pointer-hand tests build a tiny scene in code and step time by hand to see when
// the hand appears and how far it has moved.
constexpr char kSound[] = "Canvas/Panel/Sound/Switch";
constexpr char kVib[] = "Canvas/Panel/Vibration/Switch";
constexpr char kGhost[] = "Canvas/Panel/Ghost/Switch";

TEST(Settings, EachSwitchFlipsTheGlobalTheStoreAndThePicture) {
  FrontendWorld world;
  GlobalVars::sound = true;
  GlobalVars::vib = false;
  ASSERT_EQ(world.Open("Settings"), "");
  EXPECT_EQ(world.Picture(kSound), "ui/sound_on.png");
  EXPECT_EQ(world.Picture(kVib), "ui/vibration_off.png");
  EXPECT_EQ(world.sdk->banners.size(), 1u);
  EXPECT_EQ(world.sdk->interstitials.size(), 1u);

  world.Tap(kSound);
  EXPECT_FALSE(GlobalVars::sound);
  EXPECT_EQ(world.prefs().GetInt(keys::kSound, -1), 0);
  EXPECT_EQ(world.Picture(kSound), "ui/sound_off.png");
  world.Tap(kSound);
  EXPECT_TRUE(GlobalVars::sound);
  EXPECT_EQ(world.prefs().GetInt(keys::kSound, -1), 1);
  EXPECT_EQ(world.Picture(kSound), "ui/sound_on.png");

  world.Tap(kVib);
  EXPECT_TRUE(GlobalVars::vib);
  EXPECT_EQ(world.prefs().GetInt(keys::kVib, -1), 1);
  EXPECT_EQ(world.Picture(kVib), "ui/vibration_on.png");
  world.Back();
  EXPECT_TRUE(world.UntilScene("Menu"));
}

// The ghost switch is the settings file's `ghost`: it opens as the file has it, and a tap, or the keys or pad
// that reach it, writes the file at once.
TEST(Settings, TheGhostSwitchIsTheSettingsFileSwitch) {
  TempDir temp;
  const std::filesystem::path file = temp / "settings.json";
  // Parses the file afresh on each call, so it sees what is on disk and not what the runtime
  // holds. The file has to exist by then, which the SaveSettings call below takes care of.
  auto saved = [&] { return nlohmann::json::parse(ReadBytes(file)).at("ghost"); };
  FrontendWorld world;
  world.rt().SetSettingsFile(std::make_unique<cr::SettingsFile>(file, world.rt().log));
  world.rt().settings.ghost = false;
  ASSERT_TRUE(world.rt().SaveSettings());
  ASSERT_EQ(world.Open("Settings"), "");
  EXPECT_EQ(world.Picture(kGhost), "ui/ghost_off.png");

  world.Tap(kGhost);
  EXPECT_TRUE(world.rt().settings.ghost);
  EXPECT_EQ(saved(), true);
  EXPECT_EQ(world.Picture(kGhost), "ui/ghost_on.png");

  // Press and release each get a frame of their own, so the same key twice in a row counts as two
  // presses.
  auto press = [&](cr::Key key) {
    world.rt().input.KeyEvent(key, true);
    world.Frames(1);
    world.rt().input.KeyEvent(key, false);
    world.Frames(1);
  };
  struct Reach {
    std::vector<cr::Key> moves;  // onto the ghost switch
    cr::Key select;
  };
  // The order of the entries matters: the first ends on the ghost switch, and the second starts
  // there, going two steps left and two right to come back to it.
  const Reach reaches[] = {
      {{cr::Key::Right, cr::Key::Right, cr::Key::Right}, cr::Key::Return},  // the first arrow focuses Sound
      {{cr::Key::PadLeft, cr::Key::PadLeft, cr::Key::PadRight, cr::Key::PadRight}, cr::Key::PadA},
  };
  for (const Reach& reach : reaches) {
    // Compared with the value before the press, since the state alternates: on after the tap, off
    // after Return, on again after PadA.
    const bool before = world.rt().settings.ghost;
    for (const cr::Key key : reach.moves) press(key);
    press(reach.select);
    EXPECT_NE(world.rt().settings.ghost, before) << cr::KeyName(reach.select);
    EXPECT_EQ(saved(), world.rt().settings.ghost) << cr::KeyName(reach.select);
  }

  // The file is what the next run opens with.
  cr::PlayerSettings next;
  cr::SettingsFile(file, world.rt().log).Load(next);
  EXPECT_EQ(next.ghost, world.rt().settings.ghost);
}

TEST(Achievements, OnlyAStoredOneCountsAsEarned) {
  FrontendWorld world;
  world.prefs().SetInt(keys::AchievementKey(0), 1);
  // Storing 2 is not the same as storing 1: tile 5 stays locked, like the tiles with no key.
  world.prefs().SetInt(keys::AchievementKey(5), 2);
  world.prefs().SetInt(keys::AchievementKey(7), 1);
  ASSERT_EQ(world.Open("Achievements"), "");
  for (int i = 0; i < 8; ++i) {
    const bool earned = i == 0 || i == 7;
    EXPECT_EQ(world.Picture("Canvas/Tiles/Tile" + std::to_string(i)),
              "achievements/achievement_" + std::to_string(i) + (earned ? ".png" : "_locked.png"));
  }
  world.Back();
  EXPECT_TRUE(world.UntilScene("Menu"));
}

TEST(Achievements, TheScreenFollowsTheLengthOfItsImages) {
  FrontendWorld world;
  world.prefs().SetInt(keys::AchievementKey(2), 1);
  world.prefs().SetInt(keys::AchievementKey(6), 1);  // no image for it here
  ASSERT_EQ(world.OpenFile("scenes/three_achievements.json"), "");
  EXPECT_EQ(world.Picture("Canvas/A0"), "achievements/achievement_0_locked.png");
  EXPECT_EQ(world.Picture("Canvas/A2"), "achievements/achievement_2.png");

  // OpenFile reports a refused scene in the text it returns, which is empty on success. The
  // message has to contain the file's name and the word "locked".
  const std::string error = world.OpenFile("scenes/short_locked_pictures.json");
  EXPECT_NE(error.find("short_locked_pictures.json"), std::string::npos) << error;
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
}

// A canvas with a target element carrying the hand behaviour, and the hand off to one side.
class PointerHand : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = std::make_unique<cr::Scene>(world.rt(), "Hand");
    cr::GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<cr::Canvas>();
    canvas.AddComponent<cr::RectTransform>();
    hand = &scene->CreateObject("Hand", &canvas.transform());
    hand->AddComponent<cr::RectTransform>().anchoredPosition = {300, 0};
    hand->SetActive(false);
    target = &scene->CreateObject("Target", &canvas.transform());
    // Switched off before the mover is attached, so its routine does not start until the fields
    // below are set and a test enables the target.
    target->SetActive(false);
    target->AddComponent<cr::RectTransform>();
    mover = &target->AddComponent<MoveElementCanvas>();
    mover->clickHand = hand;
    mover->tiempo = 0;
    mover->speed = 1000;
    world.rt().scenes.SetActiveScene(std::move(scene));
  }
  float HandToTarget() {
    return glm::length(UiPosition(*hand->GetComponent<cr::RectTransform>()) -
                       UiPosition(*target->GetComponent<cr::RectTransform>()));
  }

  FrontendWorld world;
  // Borrowed pointers into the scene that SetUp hands over to the runtime; they hold as long as
  // that scene lives.
  cr::GameObject* hand = nullptr;
  cr::GameObject* target = nullptr;
  MoveElementCanvas* mover = nullptr;
};

TEST_F(PointerHand, WithNoPauseItShowsAndMovesOneFrameAfterEnabling) {
  target->SetActive(true);
  EXPECT_FALSE(hand->activeSelf());
  // From 300 away, 0.05 s at speed 1000 covers 50, which leaves 250.
  world.Frames(1, 0.05);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_NEAR(HandToTarget(), 300 - 0.05f * 1000, 0.5f) << "one step of the frame's duration times speed";
  world.Seconds(1);
  EXPECT_LE(HandToTarget(), 0.01f) << "rests on its element";
}

TEST_F(PointerHand, DisablingAndEnablingLeavesOneRoutineThatStartsWithThePause) {
  mover->tiempo = 0.5f;
  target->SetActive(true);
  world.Frames(1);
  // Off and on with no frame between: disabling has to stop the first routine, or the count below
  // would be 2.
  target->SetActive(false);
  target->SetActive(true);
  world.Frames(1);
  EXPECT_EQ(world.rt().activeScene()->RunningRoutineCount(), 1u);
  // With a pause of 0.5 s, the hand is still hidden after this wait and has appeared after 0.2 s
  // more.
  world.Seconds(0.4);
  EXPECT_FALSE(hand->activeSelf()) << "still in its pause";
  world.Seconds(0.2);
  EXPECT_TRUE(hand->activeSelf());
}

}  // namespace
}  // namespace crtest
