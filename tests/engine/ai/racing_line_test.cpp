// The racing line's geometry, the speed plan drawn from it, and the pilot's choices in traffic.
#include "engine/ai/racing_line.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The search skips segments it can tell are further and projects only onto the winner: whatever it skips, it
// finds the nearest point of the whole line (or of the hint's stretch), the closing segment included.
TEST(RacingLine, TheSearchFindsTheNearestSegmentOfWhatItSearches) {
  std::vector<Vector3> points = Stadium(7);
  for (size_t i = 0; i < points.size(); ++i) points[i].y = 2 * std::sin(0.7f * static_cast<float>(i));
  const cr::RacingLine line(points);
  ASSERT_TRUE(line.valid());
  auto nearestGap = [&](const Vector3& p) {
    float best = 1e30f;
    for (size_t i = 0; i < line.size(); ++i) {
      const Vector3 a = line.Point(i), ab = line.Point(i + 1) - a;
      const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
      best = std::min(best, glm::distance(p, a + ab * t));
    }
    return best;
  };
  int checked = 0;
  for (float x = -60; x <= 60; x += 7.3f)
    for (float z = -35; z <= 35; z += 6.1f) {
      const Vector3 p{x, 0.5f * std::cos(x), z};
      const cr::RacingLine::Projection whole = line.Project(p);
      EXPECT_NEAR(whole.gap, nearestGap(p), 1e-4f) << x << ", " << z;
      EXPECT_NEAR(glm::distance(p, whole.point), whole.gap, 1e-4f);
      EXPECT_NEAR(glm::distance(whole.point, line.PositionAt(whole.distance)), 0, 1e-3f) << "on the line";
      // Searching a stretch around the whole line's answer finds the same point (at a shared vertex either
      // segment may hold it).
      const cr::RacingLine::Projection near = line.Project(p, whole.distance, 15);
      EXPECT_NEAR(glm::distance(near.point, whole.point), 0, 1e-4f) << x << ", " << z;
      EXPECT_NEAR(near.gap, whole.gap, 1e-5f);
      ++checked;
    }
  EXPECT_GT(checked, 100);
  // On the closing segment, from the last point back to the first.
  const Vector3 closing = (points.back() + points.front()) * 0.5f + Vector3(0, 0, 0.3f);
  EXPECT_EQ(line.Project(closing).segment, line.size() - 1);
  EXPECT_EQ(line.Project(closing, 1, 10).segment, line.size() - 1);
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

// A car with its tail a metre or so in front of the pilot's nose is followed, not pushed: counting it as
// alongside (as a car beside is) let the pilot shove it on, up a trap block's face and over it. A car as close
// but beside the pilot is still only alongside.
TEST(Pilot, ACarRightInFrontIsFollowedNotPushedOneBesideHoldsNothingBack) {
  auto line = std::make_shared<cr::RacingLine>(Stadium());
  struct Case {
    const char* what;
    float ahead, side;  // metres from the pilot's centre to the other's
    bool follows;
  } cases[] = {
      {"3 m ahead on its lane", 3, 0, true},
      {"4 m ahead, half a metre aside", 4, 0.5f, true},
      {"3 m ahead, beside it", 3, 2.5f, false},
      {"level with it, beside it", 0, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cr::Pilot pilot;
    cr::PilotTuning t;
    t.laneHalfWidth = 0.5f;  // no room to go by
    pilot.SetTuning(t);
    pilot.SetLine(line);
    cr::CarState me;
    me.position = {-25, 0, -20};
    me.forward = {1, 0, 0};
    me.right = {0, 0, -1};
    me.velocity = {9, 0, 0};
    const cr::Obstacle other{{-25 + c.ahead, 0, -20 - c.side}, {8, 0, 0}};
    for (int i = 0; i < 5; ++i) pilot.Drive(me, std::span(&other, 1), 0.02f);
    if (c.follows)
      EXPECT_LE(pilot.targetSpeed(), 8.f) << "it closes in on the car in front";
    else
      EXPECT_GT(pilot.targetSpeed(), 12.f) << "a car beside it does not hold it back";
  }
}

}  // namespace
}  // namespace crtest
