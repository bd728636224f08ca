// The circuit carousel: the best-time text, wrapping, the slide and what it stores.
#include "game/frontend/level_controller.h"

#include <gtest/gtest.h>

#include "game/frontend/ui_place.h"
#include "game/state/save_keys.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

// Drives the circuit choice through a simulated frontend and checks three things that must agree:
// the pictures and time text on the canvas, the shared GlobalVars::circuito, and the circuit
// number in the preferences. Saved circuits and records go into the preferences before the scene
// opens, since the screen picks them up on opening. A tap on an arrow then starts a slide, and the
// number of frames stepped decides whether the checks fall inside the slide or after it.
constexpr char kTime[] = "Canvas/BestTime/Time";

TEST(LevelSelect, BestTimeText) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"600", "--:--"},     // no record
      {"599.9", "09:59"},   // the whole seconds, never rounded up
      {"83.7", "01:23"},    //
      {"0", "00:00"},       //
      {"3600.5", "60:00"},  // an hour stays in minutes
      {"fast", "--:--"},    // a damaged text reads as no record, not as 00:00
  };
  for (const Case& c : cases) EXPECT_EQ(LevelController::BestTimeText(c.stored), c.shown) << c.stored;
}

TEST(LevelSelect, OpensOnTheLastCircuitWithItsBestTime) {
  struct Case {
    bool stored;
    int32_t levelId;
    int32_t shown;
  };
  // Numbers outside 0 to 5, here 9 and -1, fall back to circuit 0, as a missing key does. The
  // corrected number is also written back; the default of -5 below would show up if nothing were
  // stored.
  for (const Case c : {Case{false, 0, 0}, Case{true, 4, 4}, Case{true, 9, 0}, Case{true, -1, 0}}) {
    FrontendWorld world;
    if (c.stored) world.prefs().SetInt(keys::kLevelId, c.levelId);
    world.prefs().SetString(keys::CircuitTimeKey(4), "599.9");
    ASSERT_EQ(world.Open("LevelSelect"), "");
    EXPECT_EQ(GlobalVars::circuito, c.shown) << c.levelId;
    EXPECT_EQ(world.prefs().GetInt(keys::kLevelId, -5), c.shown);
    EXPECT_EQ(world.Picture("Canvas/Cards/Name0"), "cards/circuit_" + std::to_string(c.shown) + ".png");
    EXPECT_EQ(world.TextAt(kTime), c.shown == 4 ? "09:59" : "--:--");
    EXPECT_EQ(world.sdk->banners.size(), 1u);
    EXPECT_EQ(world.sdk->interstitials.size(), 1u);
  }
}

TEST(LevelSelect, ArrowsSlideAndWrapRoundTheSixCircuits) {
  struct Case {
    int32_t from;
    const char* arrow;
    int32_t to;
    const char* incoming;  // the name image that slides in
  };
  const Case cases[] = {{5, "Canvas/Right", 0, "Canvas/Cards/Name1"},
                        {0, "Canvas/Left", 5, "Canvas/Cards/Name2"},
                        {2, "Canvas/Right", 3, "Canvas/Cards/Name1"}};
  for (const Case& c : cases) {
    FrontendWorld world;
    world.prefs().SetInt(keys::kLevelId, c.from);
    // The two records give different texts, 01:23 and --:--, so the label tells whether the
    // arriving circuit's time has appeared yet.
    world.prefs().SetString(keys::CircuitTimeKey(c.to), "83.7");
    world.prefs().SetString(keys::CircuitTimeKey(c.from), "600");
    ASSERT_EQ(world.Open("LevelSelect"), "");
    world.Tap(c.arrow);

    // Sliding: arrows hidden, no time, the shared choice still the old circuit.
    EXPECT_FALSE(world.Active("Canvas/Left"));
    EXPECT_FALSE(world.Active("Canvas/Right"));
    EXPECT_EQ(world.TextAt(kTime), "--:--");
    EXPECT_EQ(GlobalVars::circuito, c.from);
    EXPECT_EQ(world.Picture(c.incoming), "cards/circuit_" + std::to_string(c.to) + ".png");

    // Each step moves by the frame's duration times 2000, at most every 0.02 s.
    auto& in = world.Get<cr::RectTransform>(c.incoming);
    const cr::Vector2 centre = UiPosition(world.Get<cr::RectTransform>("Canvas/Cards/SlotCentre"));
    // Distance is taken after the tap and again one frame later: 0.05 s at 2000 brings the image
    // 100 units nearer the centre, whichever side it comes in from.
    const float before = glm::length(UiPosition(in) - centre);
    world.Frames(1, 0.05);
    EXPECT_NEAR(before - glm::length(UiPosition(in) - centre), 0.05f * 2000, 0.5f);

    world.Seconds(2);
    EXPECT_TRUE(world.Active("Canvas/Left"));
    EXPECT_TRUE(world.Active("Canvas/Right"));
    EXPECT_LE(glm::length(UiPosition(in) - centre), 0.01f);
    EXPECT_EQ(world.TextAt(kTime), "01:23");
    EXPECT_EQ(GlobalVars::circuito, c.to);
    EXPECT_EQ(world.prefs().GetInt(keys::kLevelId, -1), c.to);
    EXPECT_EQ(world.Picture("Canvas/Cards/Name0"), "cards/circuit_" + std::to_string(c.to) + ".png");
  }
}

TEST(LevelSelect, ChoosingDuringASlideRacesTheArrivingCircuit) {
  for (const char* arrow : {"Canvas/Right", "Canvas/Left"}) {
    FrontendWorld world;
    world.prefs().SetInt(keys::kLevelId, 2);
    ASSERT_EQ(world.Open("LevelSelect"), "");
    world.Tap(arrow);
    // One short frame leaves the slide unfinished, so the tap on Choose has to settle the choice
    // itself instead of waiting for the image to arrive.
    world.Frames(1, 0.05);
    ASSERT_FALSE(world.Active("Canvas/Left")) << "still sliding";
    world.Tap("Canvas/Choose");
    // "Canvas/" takes up indexes 0 to 6, so index 7 is the first letter of the button's name: R
    // goes from 2 to 3, L from 2 to 1.
    const int32_t arriving = arrow[7] == 'R' ? 3 : 1;
    EXPECT_EQ(GlobalVars::circuito, arriving) << arrow;
    EXPECT_EQ(world.prefs().GetInt(keys::kLevelId, -1), arriving) << arrow;
    EXPECT_TRUE(world.UntilScene("Cars"));
    // Read again in the next scene, to catch an interrupted slide that puts circuit 2 back.
    EXPECT_EQ(GlobalVars::circuito, arriving) << arrow;
  }
}

TEST(LevelSelect, ChooseGoesToTheGarageAndBackToTheModeChoice) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("LevelSelect"), "");
  world.Tap("Canvas/Choose");
  EXPECT_TRUE(world.UntilScene("Cars"));
  ASSERT_EQ(world.Open("LevelSelect"), "");
  world.Back();
  EXPECT_TRUE(world.UntilScene("SelectMode"));
}

}  // namespace
}  // namespace crtest
