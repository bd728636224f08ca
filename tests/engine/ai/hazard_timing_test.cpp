// Timing a hazard on the road: when a car goes on, eases off to meet a low moment, or stops short and waits,
// from the hazard's height over time against the car's clearance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/ai/hazard_timing.h"

namespace crtest {
namespace {

// A barrier whose top follows a given function of the clock.
class ScriptedHazard final : public cr::RoadHazard {
 public:
  explicit ScriptedHazard(std::function<float(double)> height) : height_(std::move(height)) {}
  Footprint footprint() const override { return {}; }
  float HeightAt(double clock) const override { return height_(clock); }

 private:
  std::function<float(double)> height_;
};

constexpr float kUp = 1.2f, kDown = -0.1f;
constexpr float kBike = 0.5f, kHoverCar = 1.1f;

// Down (under the road) between `from` and `to` seconds, up the rest of the time.
std::function<float(double)> DownBetween(double from, double to) {
  return [from, to](double t) { return t >= from && t <= to ? kDown : kUp; };
}

cr::HazardApproach Approach(float distance, float speed, float clearance) {
  cr::HazardApproach a;
  a.distance = distance;
  a.span = 4.5f;
  a.speed = speed;
  a.topSpeed = 26;
  a.braking = 5;
  a.clearance = clearance;
  return a;
}

TEST(HazardTiming, ACarGoesOnOverALowHazardAndStopsShortOfAHighOne) {
  struct Case {
    const char* what;
    std::function<float(double)> height;
    float distance, speed, clearance;
    bool waits;
  } cases[] = {
      {"down the whole time", [](double) { return kDown; }, 50, 20, kBike, false},
      {"half raised, under the hover car", [](double) { return 0.6f; }, 50, 20, kHoverCar, false},
      {"half raised, over a bike", [](double) { return 0.6f; }, 50, 20, kBike, true},
      {"up the whole time", [](double) { return kUp; }, 50, 20, kHoverCar, true},
      {"up until long after the car could be there", DownBetween(30, 40), 80, 25, kBike, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptedHazard hazard(c.height);
    const cr::HazardApproach a = Approach(c.distance, c.speed, c.clearance);
    const cr::HazardPlan plan = cr::PlanHazard(hazard, 0, a);
    EXPECT_EQ(plan.waiting, c.waits);
    if (!c.waits) {
      EXPECT_EQ(plan.speedCap, a.topSpeed);
      continue;
    }
    // Slow enough to stop before it, with a margin: a car that brakes as planned never touches it.
    const float stopping = plan.speedCap * plan.speedCap / (2 * a.braking);
    EXPECT_LT(stopping, c.distance);
    EXPECT_LT(plan.speedCap, c.speed);
    // Right in front of it, it stands.
    EXPECT_EQ(cr::PlanHazard(hazard, 0, Approach(1, 0, c.clearance)).speedCap, 0);
  }
}

TEST(HazardTiming, ItEasesOffToArriveWhileTheHazardIsDown) {
  // Up now; down from 5 s to 9 s. At 25 m/s the car would be there at 3.2 s.
  const ScriptedHazard hazard(DownBetween(5, 9));
  const cr::HazardApproach a = Approach(80, 25, kBike);
  const cr::HazardPlan plan = cr::PlanHazard(hazard, 0, a);
  EXPECT_FALSE(plan.waiting);
  ASSERT_LT(plan.speedCap, 25);
  EXPECT_GT(plan.speedCap, 10);  // it does not crawl: it keeps the highest speed that meets the low moment
  const float enter = cr::ArrivalTime(a.distance, a.speed, plan.speedCap, a.braking);
  const float leave = cr::ArrivalTime(a.distance + a.span, a.speed, plan.speedCap, a.braking);
  EXPECT_GE(enter, 5);
  EXPECT_LE(leave, 9);
  // A second on, having braked as planned, it still means to go: it does not change its mind half way.
  const cr::HazardPlan later = cr::PlanHazard(hazard, 1, Approach(a.distance - 22.5f, 20, kBike));
  EXPECT_FALSE(later.waiting);
  // Too close to lose enough time by braking, it stops short instead.
  EXPECT_TRUE(cr::PlanHazard(hazard, 0, Approach(60, 25, kBike)).waiting);
}

TEST(HazardTiming, AWaitingCarSetsOffOnlyWhenItHasTimeToGetPast) {
  // Standing 1.5 m short: a low moment that is over before a car starting off is past does not start it.
  const cr::HazardApproach standing = Approach(1.5f, 0, kBike);
  EXPECT_TRUE(cr::PlanHazard(ScriptedHazard(DownBetween(0.2, 0.9)), 0, standing).waiting);
  const cr::HazardPlan go = cr::PlanHazard(ScriptedHazard(DownBetween(0.2, 4)), 0, standing);
  EXPECT_FALSE(go.waiting);
  EXPECT_GT(go.speedCap, 5);
  // Over it already (or past): the way out is forward, whatever its height.
  EXPECT_EQ(cr::PlanHazard(ScriptedHazard([](double) { return kUp; }), 0, Approach(-1, 3, kBike)).speedCap, 26);
}

}  // namespace
}  // namespace crtest
