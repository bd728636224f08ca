// Road traps: the stream of traps, their heights, the switch-off, the triggers' name match, and that no trap
// starts on a car.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/collider.h"
#include "game/track/carretera_tramp.h"
#include "game/track/carretera_tramp2.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

class TrapsTest : public ::testing::Test {
 protected:
  TrapsTest() : world_({TrackFixtures()}) { EXPECT_EQ(world_.Load("scenes/traps.json"), ""); }
  CarreteraTramp& section() { return *world_.Object("TrapRoad").GetComponent<CarreteraTramp>(); }
  void Enter(const char* trigger, const char* collider) {
    cr::Collider& c = *world_.Object(collider).GetComponent<cr::Collider>();
    cr::GameObject& t = world_.Object(trigger);
    if (auto* tramp = t.GetComponent<CarreteraTramp>()) tramp->OnTriggerEnter(c);
    if (auto* tramp2 = t.GetComponent<CarreteraTramp2>()) tramp2->OnTriggerEnter(c);
  }
  // Copies of the templates in the scene (the templates themselves stay switched off).
  int TrapCopies() {
    int n = 0;
    world_.scene().ForEachObject([&](cr::GameObject& o) {
      if ((o.name == "TrapLeft" || o.name == "TrapRight") && o.activeSelf()) ++n;
    });
    return n;
  }
  GameWorld world_;
};

TEST_F(TrapsTest, NothingRunsUntilACarEnters) {
  world_.Seconds(5);
  EXPECT_EQ(section().trap(1), nullptr);
  EXPECT_EQ(section().trap(2), nullptr);
  EXPECT_EQ(TrapCopies(), 0);
}

TEST_F(TrapsTest, TheFirstPairRunsStaggeredAndEachArrivingTrapIsReplacedFromTheStartLine) {
  world_.Steps(1);
  const double t0 = world_.rt().time.time;
  Enter("TrapRoad", "ColliderBottom");
  cr::GameObject* first1 = section().trap(1);
  cr::GameObject* first2 = section().trap(2);
  ASSERT_TRUE(first1 && first2);
  EXPECT_EQ(first1->transform().parent(), &world_.Object("TrapRoad").transform());
  EXPECT_FLOAT_EQ(first1->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(first2->transform().localPosition().x, 64);
  EXPECT_FLOAT_EQ(first1->transform().localPosition().z, 2);

  // Slot 1 arrives after 10 s and slot 2 after 16.4 s; each is replaced at once from x = 0.
  struct Seen {
    double when = -1;
    cr::GameObject* replacement = nullptr;
    float x = 1e9f;  // where the replacement starts
  } seen1, seen2;
  auto watch = [&](int slot, cr::GameObject* first, Seen& seen) {
    cr::GameObject* now = section().trap(slot);
    if (seen.when >= 0 || now == first) return;
    seen = {world_.rt().time.time - t0, now, now ? now->transform().localPosition().x : 1e9f};
  };
  while (world_.rt().time.time < t0 + 27) {
    world_.Steps(1);
    watch(1, first1, seen1);
    watch(2, first2, seen2);
  }
  EXPECT_NEAR(seen1.when, 10, 0.03);
  EXPECT_NEAR(seen2.when, 16.4, 0.03);
  ASSERT_TRUE(seen1.replacement && seen2.replacement);
  EXPECT_EQ(seen1.x, 0);
  EXPECT_EQ(seen2.x, 0);
  EXPECT_EQ(TrapCopies(), 2);  // the arrived ones are gone
  // The replacement in slot 1 started at x = 0 and takes 10 s: it arrives at 20 s and is replaced again.
  EXPECT_NE(section().trap(1), seen1.replacement);
  EXPECT_NE(section().trap(2), seen2.replacement);  // its replacement arrived at 26.4 s
  // Mid-run, slot 1 moves at 10 units a second toward -100.
  const float x = section().trap(1)->transform().localPosition().x;
  world_.Seconds(1);
  EXPECT_NEAR(section().trap(1)->transform().localPosition().x, x - 10, 0.25);
}

TEST_F(TrapsTest, EveryTrapRunsAtTheHeightOfItsTemplateNeverInBetween) {
  Enter("TrapRoad", "ColliderBottom");
  std::set<std::string> kinds;
  cr::GameObject* last[3] = {};
  int traps = 0;
  for (int frame = 0; frame < 120 / 0.02; ++frame) {
    world_.Steps(1);
    for (int slot : {1, 2}) {
      cr::GameObject* trap = section().trap(slot);
      ASSERT_NE(trap, nullptr);
      const float y = trap->transform().localPosition().y;
      const float expected = trap->name == "TrapRight" ? CarreteraTramp::kRightTrapY : CarreteraTramp::kLeftTrapY;
      ASSERT_EQ(y, expected) << trap->name;
      EXPECT_FLOAT_EQ(trap->transform().localPosition().z, 2);
      kinds.insert(trap->name);
      if (trap != last[slot]) ++traps;
      last[slot] = trap;
    }
  }
  EXPECT_GE(traps, 20);
  EXPECT_EQ(kinds, (std::set<std::string>{"TrapLeft", "TrapRight"}));  // both templates come up
}

TEST_F(TrapsTest, TheSwitchOffLetsTheTrapsInFlightArriveAndReplacesNothing) {
  Enter("TrapRoad", "ColliderBottom");
  world_.Seconds(5);
  Enter("TrapEnd", "ColliderBottom");
  EXPECT_FALSE(section().canInstan);
  EXPECT_EQ(TrapCopies(), 2);  // both still running
  world_.Seconds(5.5);         // slot 1 arrived at 10 s
  EXPECT_EQ(section().trap(1), nullptr);
  EXPECT_NE(section().trap(2), nullptr);
  world_.Seconds(7);  // slot 2 arrived at 16.4 s
  EXPECT_EQ(section().trap(2), nullptr);
  EXPECT_EQ(TrapCopies(), 0);
  world_.Seconds(20);
  EXPECT_EQ(TrapCopies(), 0);
  // A later car still sets off one pair, which runs once.
  Enter("TrapRoad", "ColliderBottom");
  EXPECT_EQ(TrapCopies(), 2);
  world_.Seconds(17);
  EXPECT_EQ(TrapCopies(), 0);
}

TEST_F(TrapsTest, TheNextCarThroughLeavesTheRunningPairAlone) {
  Enter("TrapRoad", "ColliderBottom");
  cr::GameObject* first1 = section().trap(1);
  cr::GameObject* first2 = section().trap(2);
  world_.Seconds(3);
  Enter("TrapRoad", "ColliderBottom");
  world_.Steps(1);
  EXPECT_EQ(section().trap(1), first1);
  EXPECT_EQ(section().trap(2), first2);
  EXPECT_EQ(TrapCopies(), 2);
  EXPECT_NEAR(first2->transform().localPosition().x, 64 - 10 * 3.02f, 0.05f);  // still on its first run

  // After the switch-off, slot 1 has arrived and slot 2 still runs: the next car fills slot 1 only.
  Enter("TrapEnd", "ColliderBottom");
  world_.Seconds(7.5);  // slot 1 arrived at 10 s, slot 2 is due at 16.4 s
  ASSERT_EQ(section().trap(1), nullptr);
  Enter("TrapRoad", "ColliderBottom");
  EXPECT_NE(section().trap(1), nullptr);
  EXPECT_EQ(section().trap(2), first2);
  EXPECT_EQ(TrapCopies(), 2);
}

// The fixture's section runs toward world +z from its gate at z 0 (slot 2's first trap from z -64); the left
// lane's blocks stand at world x 15, the right lane's at x 9, each 1 m wide.
TEST_F(TrapsTest, ATrapTakesTheOtherLaneWhenACarStandsAtItsStart) {
  struct Case {
    const char* what;
    cr::Vector3 car;   // in the left lane's way, world
    bool heldLeft;     // the left lane counts as taken
  } cases[] = {
      {"on the start", {15, 1, 0}, true},
      {"half a car past it", {15, 1, 2.5f}, true},
      {"coming up 9 m behind", {15, 1, -9}, true},
      {"past it", {15, 1, 4}, false},
      {"12 m behind", {15, 1, -12}, false},
      {"at the lane's inner edge", {13.2f, 1, 0}, true},
      {"between the lanes", {12, 1, 0}, false},
      {"on a deck 4 m above", {15, 5, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_.Object("CarA").transform().SetPosition(c.car);
    Enter("TrapRoad", "ColliderBottom");  // the section notes the cars in the scene
    EXPECT_NE(section().trap(2), nullptr);  // slot 2's first starts 64 m back, clear of the car
    // The lane is drawn at random (from the runtime's fixed seed): a held lane must never come up.
    int right = 0;
    for (int i = 0; i < 20; ++i) {
      section().instanciarTrampa();
      ASSERT_NE(section().trap(1), nullptr);
      right += section().trap(1)->name == "TrapRight";
    }
    if (c.heldLeft)
      EXPECT_EQ(right, 20);
    else
      EXPECT_LT(right, 20);  // the left lane comes up too
    world_.Steps(1);
  }
}

TEST_F(TrapsTest, ATrapWithCarsInBothLanesWaitsInItsSlotUntilOneClears) {
  world_.Object("CarA").transform().SetPosition({15, 1, 1});
  world_.Object("CarB").transform().SetPosition({9, 1, -3});
  Enter("TrapRoad", "ColliderBottom");
  EXPECT_EQ(section().trap(1), nullptr);
  EXPECT_TRUE(section().waiting(1));
  EXPECT_NE(section().trap(2), nullptr);
  world_.Seconds(1);
  EXPECT_EQ(section().trap(1), nullptr);
  Enter("TrapRoad", "ColliderBottom");  // the next car does not start it over the cars either
  EXPECT_EQ(section().trap(1), nullptr);
  world_.Object("CarB").transform().SetPosition({9, 1, 6});  // the right lane's car drives on
  world_.Steps(1);
  ASSERT_NE(section().trap(1), nullptr);
  EXPECT_EQ(section().trap(1)->name, "TrapRight");
  EXPECT_FALSE(section().waiting(1));
  // It runs its whole way from the start line, timed from when it started.
  const double started = world_.rt().time.time;
  EXPECT_FLOAT_EQ(section().trap(1)->transform().localPosition().x, 0);
  cr::GameObject* trap = section().trap(1);
  while (section().trap(1) == trap && world_.rt().time.time < started + 20) world_.Steps(1);
  EXPECT_NEAR(world_.rt().time.time - started, 10, 0.05);
}

TEST_F(TrapsTest, TheSwitchOffCancelsAReplacementThatIsWaiting) {
  Enter("TrapRoad", "ColliderBottom");
  world_.Object("CarA").transform().SetPosition({15, 1, 0});
  world_.Object("CarB").transform().SetPosition({9, 1, 0});
  world_.Seconds(10.1);  // slot 1 arrived: its replacement waits for the cars at the start line
  EXPECT_EQ(section().trap(1), nullptr);
  EXPECT_TRUE(section().waiting(1));
  Enter("TrapEnd", "ColliderBottom");
  world_.Steps(1);
  EXPECT_FALSE(section().waiting(1));
  world_.Object("CarA").transform().SetPosition({15, 80, 0});
  world_.Object("CarB").transform().SetPosition({9, 80, 0});
  world_.Seconds(1);
  EXPECT_EQ(section().trap(1), nullptr);
}

TEST_F(TrapsTest, AnyOtherColliderOnlyHasItsNameLogged) {
  Enter("TrapRoad", "Bumper");
  Enter("TrapEnd", "Bumper");
  world_.Steps(1);
  EXPECT_EQ(TrapCopies(), 0);
  EXPECT_TRUE(section().canInstan);
  int logged = 0;
  for (const auto& line : world_.rt().log.Lines()) logged += line.text == "Bumper";
  EXPECT_EQ(logged, 2);
  Enter("TrapRoad", "ColliderBottom");
  EXPECT_TRUE(world_.rt().log.Contains("ColliderBottom"));
}

TEST_F(TrapsTest, ThePauseStopsTheTrapsWhereTheyAre) {
  Enter("TrapRoad", "ColliderBottom");
  world_.Seconds(4);
  cr::GameObject* trap = section().trap(1);
  const float x = trap->transform().localPosition().x;
  world_.rt().time.timeScale = 0;
  world_.Seconds(30);
  EXPECT_EQ(section().trap(1), trap);
  EXPECT_EQ(trap->transform().localPosition().x, x);
  world_.rt().time.timeScale = 1;
  world_.Seconds(6.1);
  EXPECT_NE(section().trap(1), trap);  // arrived 10 s of game time after it started
}

}  // namespace
}  // namespace crtest
