// The racing line's geometry, the speed plan drawn from it, and the pilot's choices in traffic.
#include "engine/ai/racing_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ai/pilot.h"
#include "engine/ai/speed_profile.h"

namespace crtest {
namespace {

using cr::Vector3;

// A stadium like the test circuit: straights of 60 m along x at z = -+20, bends of radius 20.
std::vector<Vector3> Stadium(int perBend = 20) {
  std::vector<Vector3> p;
  for (int i = 0; i < 10; ++i) p.push_back({-30 + i * 6.f, 0, -20});
  for (int i = 0; i < perBend; ++i) {
    const float a = -cr::Mathf::PI / 2 + cr::Mathf::PI * i / perBend;
    p.push_back({30 + 20 * std::cos(a), 0, 20 * std::sin(a)});
  }
  for (int i = 0; i < 10; ++i) p.push_back({30 - i * 6.f, 0, 20});
  for (int i = 0; i < perBend; ++i) {
    const float a = cr::Mathf::PI / 2 + cr::Mathf::PI * i / perBend;
    p.push_back({-30 + 20 * std::cos(a), 0, 20 * std::sin(a)});
  }
  return p;
}

TEST(RacingLine, ProjectsOntoTheNearestStretchAndWraps) {
  const cr::RacingLine line({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
  ASSERT_TRUE(line.valid());
  EXPECT_FLOAT_EQ(line.length(), 400);
  // Driving along +x, +z is to the left: a positive turn about up turns right, from +z toward +x.
  auto p = line.Project({30, 0, 2});
  EXPECT_NEAR(p.distance, 30, 1e-4);
  EXPECT_NEAR(p.offset, -2, 1e-4);
  EXPECT_NEAR(line.Project({30, 0, -2}).offset, 2, 1e-4);
  EXPECT_NEAR(line.Wrap(-10), 390, 1e-4);
  EXPECT_NEAR(line.Ahead(390, 10), 20, 1e-4);
  EXPECT_NEAR(line.Ahead(10, 390), -20, 1e-4);
  EXPECT_EQ(line.PositionAt(410), Vector3(10, 0, 0));
  // Repeated points and a closing duplicate of the first are dropped; two distinct points make no lap.
  EXPECT_EQ(cr::RacingLine({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}}).size(), 3u);
  EXPECT_FALSE(cr::RacingLine({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}}).valid());
}

TEST(RacingLine, AHintKeepsACarOnItsOwnLegOfAHairpin) {
  // Out along z = 0 and back along z = 3: a point between the legs is nearer the return leg at z = 3.
  const cr::RacingLine line({{0, 0, 0}, {100, 0, 0}, {100, 0, 3}, {0, 0, 3}});
  const Vector3 car{50, 0, 1.8f};
  EXPECT_NEAR(line.Project(car).distance, 153, 0.1);         // the whole line: the return leg
  EXPECT_NEAR(line.Project(car, 45, 20).distance, 50, 0.1);  // near where it was: the outward leg
}

TEST(SpeedProfile, CornersAtTheGripAndBrakesInTimeForTheBend) {
  const cr::RacingLine line(Stadium());
  cr::SpeedLimits limits;
  limits.topSpeed = 30;
  limits.lateralGrip = 8;
  limits.braking = 6;
  const cr::SpeedProfile profile(line, limits, 1);
  const float bend = std::sqrt(8.f * 20.f);  // 12.6 m/s on the radius-20 bend
  const float bendStart = 60, bendMiddle = 60 + cr::Mathf::PI * 10;
  EXPECT_NEAR(profile.At(bendMiddle), bend, 0.6);
  // Mid-straight, 30 m from either bend (whose curvature reads over +-6 m), it is as fast as braking at
  // 6 m/s^2 allows; never above the top.
  EXPECT_NEAR(profile.At(bendStart + cr::Mathf::PI * 20 + 30), std::sqrt(bend * bend + 2 * 6 * 36), 0.8);
  // Before the bend (whose curvature reads over +-6 m) the plan is no faster than that braking allows.
  for (float before : {5.f, 15.f, 30.f}) {
    SCOPED_TRACE(before);
    EXPECT_LE(profile.At(bendStart - before), std::sqrt(bend * bend + 2 * 6 * (before + 6)) + 0.5f);
  }
  limits.topSpeed = 15;
  EXPECT_NEAR(cr::SpeedProfile(line, limits, 1).At(bendStart + cr::Mathf::PI * 20 + 30), 15, 1e-4);
  EXPECT_LT(profile.MinimumOver(bendStart - 30, 40), bend + 0.6f);
}

// A car straight ahead on the same lane, slower: the pilot picks a lane beside it when the road has room,
// else follows behind it.
TEST(Pilot, PassesASlowerCarWhenThereIsRoomElseFollows) {
  auto line = std::make_shared<cr::RacingLine>(Stadium());
  for (float lane : {3.f, 0.5f}) {
    SCOPED_TRACE(lane);
    cr::Pilot pilot;
    cr::PilotTuning t;
    t.laneHalfWidth = lane;
    pilot.SetTuning(t);
    pilot.SetLine(line);
    cr::CarState me;
    me.position = {-25, 0, -20};
    me.forward = {1, 0, 0};
    me.right = {0, 0, -1};
    me.velocity = {15, 0, 0};
    const cr::Obstacle slow{{-10, 0, -20}, {5, 0, 0}};
    cr::PilotCommand cmd;
    for (int i = 0; i < 50; ++i) cmd = pilot.Drive(me, std::span(&slow, 1), 0.02f);
    if (lane > 2) {
      EXPECT_GT(std::fabs(pilot.offsetTarget()), 2.f) << "moves over to pass";
    } else {
      EXPECT_LT(pilot.targetSpeed(), 10.f) << "no room: it slows behind";
      EXPECT_GT(cmd.brake, 0.f);
    }
  }
}

}  // namespace
}  // namespace crtest
