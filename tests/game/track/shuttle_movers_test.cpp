// The moving track pieces: leg and rest timings of each member, pauses, the bridge's start and its restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/road_hazard.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/track/axis_shuttles.h"
#include "game/track/puente_vertical.h"
#include "game/track/trigger_puente_vertical.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

constexpr double kFrame = 0.02;

class MoversTest : public ::testing::Test {
 protected:
  MoversTest() : world_({TrackFixtures()}) { EXPECT_EQ(world_.Load("scenes/elements.json"), ""); }
  cr::Transform& T(const std::string& path) { return world_.Object(path).transform(); }
  PuenteVertical& bridge() { return *world_.Object("River/Bridge").GetComponent<PuenteVertical>(); }
  double now() { return world_.rt().time.time; }
  GameWorld world_;
};

TEST(Movers, EachMemberRunsItsLegsAndRestsForEver) {
  struct Case {
    const char* path;
    int axis;
    float from, to;
    double leg, rest;
  } cases[] = {
      {"Barrier", 1, 0, 4, 4, 2},            // 4 up at 1 per second, a 12-second cycle
      {"Ramp", 0, 0, 6, 3, 3},               // 6 apart at 2 per second
      {"Container", 1, 5, 1, 8, 2},          // down first: the first leg goes from startY to endY
      {"Elevator/Platform", 1, 0, 3, 2, 3},  // the elevator moves its first child
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    GameWorld world({TrackFixtures()});
    ASSERT_EQ(world.Load("scenes/elements.json"), "");
    cr::Transform& piece = world.Object(c.path).transform();
    const cr::Vector3 placed = piece.localPosition();
    const double cycle = 2 * (c.leg + c.rest);
    MotionLog log = RecordMotion(world, 2 * cycle + 0.5, [&] { return piece.localPosition()[c.axis]; });
    // The first frame puts the piece on its start (wherever the scene had it) and it goes from there.
    ASSERT_GE(log.stops.size(), 4u);
    ASSERT_GE(log.starts.size(), 3u);
    for (int k = 0; k < 4; ++k) {
      const double legEnd = (k + 1) * c.leg + k * c.rest;
      EXPECT_NEAR(log.stops[k], legEnd + kFrame, 2.5 * kFrame) << "stop " << k;
      EXPECT_EQ(log.stopValues[k], k % 2 == 0 ? c.to : c.from) << "stop " << k;
      if (k < 3) {
        EXPECT_NEAR(log.starts[k], legEnd + c.rest + kFrame, 2.5 * kFrame) << "start " << k;
      }
    }
    // The other coordinates stay where the scene put the piece.
    for (int axis = 0; axis < 3; ++axis)
      if (axis != c.axis) {
        EXPECT_FLOAT_EQ(piece.localPosition()[axis], placed[axis]);
      }
  }
}

TEST_F(MoversTest, ALegMovesInAStraightLineAtItsSpeedAndLandsExactlyOnItsEnd) {
  cr::Transform& barrier = T("Barrier");
  world_.Seconds(1);
  EXPECT_NEAR(barrier.localPosition().y, 1, 0.03);
  world_.Seconds(1.5);
  EXPECT_NEAR(barrier.localPosition().y, 2.5, 0.03);
  world_.Seconds(2);  // 4.5 s: resting at the top
  EXPECT_EQ(barrier.localPosition().y, 4.f);
  EXPECT_FALSE(world_.Object("Barrier").GetComponent<BarreraCarretera>()->moving());
  world_.Seconds(3.5);  // 8 s: two seconds into the way down
  EXPECT_NEAR(barrier.localPosition().y, 2, 0.05);
  world_.Seconds(2.5);  // 10.5 s: resting at the bottom
  EXPECT_EQ(barrier.localPosition().y, 0.f);
}

TEST_F(MoversTest, AThirtySecondPauseMidLegFreezesThePieceAndTheLegEndsAsIfItHadNotHappened) {
  cr::Transform& barrier = T("Barrier");
  world_.Seconds(2);
  const float mid = barrier.localPosition().y;
  EXPECT_NEAR(mid, 2, 0.03);
  world_.rt().time.timeScale = 0;
  world_.Seconds(30);
  EXPECT_EQ(barrier.localPosition().y, mid);
  world_.rt().time.timeScale = 1;
  MotionLog log = RecordMotion(world_, 3, [&] { return barrier.localPosition().y; });
  ASSERT_FALSE(log.stops.empty());
  EXPECT_NEAR(log.stops[0], 4 + kFrame, 2.5 * kFrame);  // game time: the pause did not count
  EXPECT_EQ(barrier.localPosition().y, 4.f);
}

TEST_F(MoversTest, APauseDuringARestHoldsTheRest) {
  cr::Transform& ramp = T("Ramp");
  world_.Seconds(4);  // arrived at 3 s, resting until 6 s
  EXPECT_EQ(ramp.localPosition().x, 6.f);
  world_.rt().time.timeScale = 0;
  world_.Seconds(30);
  world_.rt().time.timeScale = 1;
  world_.Seconds(1.9);
  EXPECT_EQ(ramp.localPosition().x, 6.f);
  world_.Seconds(1);
  EXPECT_NEAR(ramp.localPosition().x, 6 - 2 * 0.9, 0.1);
}

TEST_F(MoversTest, ABridgeStaysWhereTheSceneHasItUntilItsTriggerFires) {
  cr::Transform& b = T("River/Bridge");
  const cr::Vector3 placed = b.position();
  EXPECT_EQ(placed, cr::Vector3(0, 0, 50));
  world_.Seconds(20);
  EXPECT_EQ(b.position(), placed);
  EXPECT_FALSE(bridge().moving());
}

TEST_F(MoversTest, ABridgeMovesInWorldUnitsUnderAScaledParentAndRestsOneSecond) {
  cr::Transform& b = T("River/Bridge");
  bridge().activateMove();
  world_.Steps(1);
  EXPECT_NEAR(b.position().z, 100, 1e-4);  // jumped to its start marker
  world_.Seconds(2);
  EXPECT_NEAR(b.position().y, 2, 0.05);  // 1 world unit per second, whatever the parent's scale
  MotionLog log = RecordMotion(world_, 7.5, [&] { return b.position().y; });
  ASSERT_GE(log.stops.size(), 2u);
  ASSERT_GE(log.starts.size(), 1u);
  const double t0 = 0.02;  // when activateMove ran
  EXPECT_NEAR(log.stops[0], t0 + 4 + kFrame, 2.5 * kFrame);
  EXPECT_NEAR(log.starts[0], t0 + 5 + kFrame, 2.5 * kFrame);
  EXPECT_NEAR(log.stops[1], t0 + 9 + kFrame, 2.5 * kFrame);
  EXPECT_NEAR(b.position().y, 0, 1e-4);
}

TEST_F(MoversTest, ActivateMoveDuringALegRestartsThatLegFromTheStart) {
  cr::Transform& b = T("River/Bridge");
  bridge().activateMove();
  world_.Seconds(2);
  EXPECT_NEAR(b.position().y, 2, 0.05);
  const double again = now();
  bridge().activateMove();
  world_.Steps(1);
  EXPECT_NEAR(b.position().y, 0, 0.03);  // back at the start marker
  MotionLog log = RecordMotion(world_, 5, [&] { return b.position().y; });
  ASSERT_FALSE(log.stops.empty());
  EXPECT_NEAR(log.stops[0], again + 4 + kFrame, 2.5 * kFrame);  // a whole leg from the restart
}

TEST_F(MoversTest, ActivateMoveDuringARestRunsTheLegAgainAndThePendingRestStillSwapsTheEnds) {
  cr::Transform& b = T("River/Bridge");
  bridge().activateMove();
  world_.Seconds(4.5);  // arrived at the top at about 4.02 s, resting until about 5.02 s
  ASSERT_TRUE(bridge().resting());
  EXPECT_NEAR(b.position().y, 4, 1e-4);
  bridge().activateMove();
  world_.Steps(1);
  EXPECT_NEAR(b.position().y, 0, 0.03);  // jumped back to the start marker, going up again
  world_.Seconds(0.3);
  EXPECT_GT(b.position().y, 0.2f);
  world_.Seconds(0.3);  // the old rest ended: the ends are swapped and the leg starts from the top
  EXPECT_NEAR(b.position().y, 4 - 0.06, 0.12);
  world_.Seconds(1);
  EXPECT_NEAR(b.position().y, 4 - 1.06, 0.12);
  EXPECT_TRUE(bridge().moving());
}

TEST_F(MoversTest, OnlyAColliderNamedExactlyColliderBottomStartsTheBridge) {
  auto& trigger = *world_.Object("BridgeTrigger").GetComponent<TriggerPuenteVertical>();
  for (const char* name : {"colliderbottom", "COLLIDERBOTTOM", "ColliderBottom2", "ColliderBottom ", "ColliderBotto",
                           "Collider Bottom", "xColliderBottom", ""}) {
    cr::GameObject& car = world_.scene().CreateObject(name);
    trigger.OnTriggerEnter(car.AddComponent<cr::BoxCollider>());
    EXPECT_FALSE(bridge().moving()) << "'" << name << "'";
  }
  cr::GameObject& car = world_.scene().CreateObject("ColliderBottom");
  trigger.OnTriggerEnter(car.AddComponent<cr::BoxCollider>());
  EXPECT_TRUE(bridge().moving());
}

TEST_F(MoversTest, ACarsBottomColliderDrivingIntoTheTriggerStartsTheBridge) {
  cr::GameObject& car = world_.scene().CreateObject("Car");
  car.transform().SetLocalPosition({0, 2, 70});
  auto& body = car.AddComponent<cr::Rigidbody>();
  body.SetUseGravity(false);
  cr::GameObject& bottom = world_.scene().CreateObject("ColliderBottom", &car.transform());
  bottom.AddComponent<cr::BoxCollider>();
  world_.Steps(2);
  body.SetVelocity({0, 0, 10});
  world_.Seconds(0.5);
  EXPECT_FALSE(bridge().moving());  // 5 m short of the trigger
  world_.Seconds(0.6);
  EXPECT_TRUE(bridge().moving());
}

TEST_F(MoversTest, AnObjectSwitchedOffDuringARestCarriesOnWhenSwitchedBackOn) {
  cr::GameObject& barrier = world_.Object("Barrier");
  world_.Seconds(4.5);
  ASSERT_EQ(barrier.transform().localPosition().y, 4.f);
  barrier.SetActive(false);
  world_.Seconds(1);
  barrier.SetActive(true);
  world_.Seconds(3);
  EXPECT_LT(barrier.transform().localPosition().y, 3.5f);  // not stuck at the top
}

TEST(Movers, TheBarrierForetellsItsHeightOverTheRoadAtAnyMomentOfItsCycle) {
  // Up from 0 to 4 in 4 s, 2 s at the top, back down, 2 s at the bottom; its collider's top is 0.6 over its
  // origin, and with no holder the road is the world's y 0.
  for (double from : {0.5, 3.0, 5.0, 11.0}) {  // mid leg, near the top, resting at the top, at the bottom
    SCOPED_TRACE("foretold at " + std::to_string(from) + " s");
    GameWorld world({TrackFixtures()});
    ASSERT_EQ(world.Load("scenes/elements.json"), "");
    const BarreraCarretera& barrier = *world.Object("Barrier").GetComponent<BarreraCarretera>();
    const cr::Transform& piece = world.Object("Barrier").transform();
    world.Seconds(from);
    const double at = world.rt().time.time;
    std::vector<std::pair<double, float>> foretold;
    for (double ahead = 0; ahead <= 20; ahead += 0.7) foretold.push_back({at + ahead, barrier.HeightAt(at + ahead)});
    for (const auto& [when, height] : foretold) {
      world.Seconds(when - world.rt().time.time);
      const float seen = piece.localPosition().y + 0.6f;
      EXPECT_NEAR(barrier.HeightAt(world.rt().time.time), seen, 1e-4) << "now, at " << when;
      // A leg ends on the first frame after its time and the rest counts from there: a frame a leg.
      EXPECT_NEAR(height, seen, 0.12) << "at " << when;
    }
    const cr::RoadHazard::Footprint f = barrier.footprint();
    EXPECT_EQ(f.centre, cr::Vector3(3, 0, 7));
    EXPECT_NEAR(f.halfWidth, 3, 1e-5);
    EXPECT_NEAR(f.halfDepth, 0.2, 1e-5);
    EXPECT_NEAR(std::fabs(f.across.x), 1, 1e-5);
  }
}

TEST_F(MoversTest, AnActiveBarrierIsOnTheRoadsListOfHazardsAndOnlyThen) {
  cr::GameObject& barrier = world_.Object("Barrier");
  auto listed = [&] {
    std::vector<const cr::RoadHazard*> near;
    world_.scene().Service<cr::RoadHazards>().Gather({3, 0, 7}, 10, near);
    return near.size();
  };
  world_.Steps(1);
  EXPECT_EQ(listed(), 1u);  // the barrier; the other movers tell no heights
  barrier.SetActive(false);
  EXPECT_EQ(listed(), 0u);
  barrier.SetActive(true);
  EXPECT_EQ(listed(), 1u);
  world_.scene().Destroy(barrier);
  world_.Steps(1);
  EXPECT_EQ(listed(), 0u);
  // Far from where it stood, nothing.
  std::vector<const cr::RoadHazard*> far;
  world_.scene().Service<cr::RoadHazards>().Gather({300, 0, 7}, 10, far);
  EXPECT_TRUE(far.empty());
}

}  // namespace
}  // namespace crtest
