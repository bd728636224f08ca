// The race display beside the clock: the player's place among the five and the share of the lap, from the
// race's one order, and no place in a time trial.
#include "game/race/race_hud.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

// The display's objects under the fixture's canvas, as the race canvas has them.
struct Hud {
  explicit Hud(RaceWorld& w) {
    cr::GameObject& hud = w.Create("Hud", {}, &w.Object("Canvas").transform());
    cr::GameObject& placeObject = w.Create("Place", {}, &hud.transform());
    place = &w.Create("Value", {}, &placeObject.transform()).AddComponent<cr::Text>();
    lap = &w.Create("Progress", {}, &hud.transform()).AddComponent<cr::Text>();
    fill = &w.Create("Fill", {}, &hud.transform()).AddComponent<cr::RectTransform>();
    RaceHud& behaviour = hud.AddComponent<RaceHud>();
    behaviour.placePanel.Reset(&placeObject);
    behaviour.place.Reset(place);
    behaviour.lapText.Reset(lap);
    behaviour.lapFill.Reset(fill);
    panel = &placeObject;
  }
  cr::GameObject* panel;
  cr::Text* place;
  cr::Text* lap;
  cr::RectTransform* fill;
};

TEST(RaceHud, ShowsThePlaceAndTheLapFromTheRaceOrder) {
  RaceWorld w;
  Hud hud(w);
  w.ToTheStart();
  RaceOrder& order = w.ui().raceOrder();
  order.Begin(1000, 0);
  for (int id = 0; id <= 4; ++id) order.Track(id, 990);  // the grid, behind the line
  w.Steps(1);
  EXPECT_EQ(hud.lap->text, "LAP 0%") << "behind the line is no lap yet";
  EXPECT_TRUE(hud.panel->activeSelf());

  struct Case {
    float player;
    float others[4];
    const char* place;
    const char* lap;
    float fill;
  };
  const Case cases[] = {
      {100, {50, 60, 70, 80}, "1/5", "LAP 10%", 0.1f},
      {250, {300, 260, 240, 100}, "3/5", "LAP 25%", 0.25f},
      {499.9f, {600, 600, 600, 600}, "5/5", "LAP 49%", 0.4999f},
  };
  for (const Case& c : cases) {
    order.Track(0, c.player);
    for (int k = 0; k < 4; ++k) order.Track(k + 1, c.others[k]);
    w.Steps(1);
    EXPECT_EQ(hud.place->text, c.place);
    EXPECT_EQ(hud.lap->text, c.lap);
    EXPECT_NEAR(hud.fill->anchorMax.x, c.fill, 1e-4f);
  }
  for (int k = 1; k <= 4; ++k) order.Finish(k);
  order.Finish(0);
  w.Steps(1);
  EXPECT_EQ(hud.place->text, "5/5") << "behind the four who crossed first";
  EXPECT_EQ(hud.lap->text, "LAP 100%");
  EXPECT_EQ(hud.fill->anchorMax.x, 1.f);
}

TEST(RaceHud, ATimeTrialShowsNoPlaceAndAWholeLapAtTheLine) {
  RaceWorld w("");
  w.prefs().SetInt("modo", 1);
  ASSERT_EQ(w.Load("scenes/race.json"), "");
  Hud hud(w);
  w.Steps(2);
  EXPECT_FALSE(hud.panel->activeSelf());
  EXPECT_EQ(hud.lap->text, "LAP 0%");

  // The last reading before the line is short of it; the time-trial panel comes up over a whole lap.
  w.ToTheStart();
  RaceOrder& order = w.ui().raceOrder();
  order.Begin(1000, 0);
  order.Track(0, 500);
  order.Track(0, 995);
  w.Steps(1);
  EXPECT_EQ(hud.lap->text, "LAP 99%");
  w.PlayerFinishes();
  w.Steps(1);
  EXPECT_EQ(hud.lap->text, "LAP 100%");
  EXPECT_EQ(hud.fill->anchorMax.x, 1.f);
}

TEST(RaceHud, TheTextsAsShown) {
  EXPECT_EQ(RaceHud::PlaceText(2), "2/5");
  EXPECT_EQ(RaceHud::LapText(-0.2f), "LAP 0%");
  EXPECT_EQ(RaceHud::LapText(0.999f), "LAP 99%");
  EXPECT_EQ(RaceHud::LapText(1.4f), "LAP 100%");
}

}  // namespace
}  // namespace crtest
