// ClearanceGauge: the lowest solid part of a vehicle over the ground under it, and that it follows the vehicle's
// parts as they come, go, switch off or turn into triggers (it keeps what it found between looks).
#include <gtest/gtest.h>

#include "engine/ai/clearance.h"
#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

class ClearanceTest : public PhysicsTest {
 protected:
  ClearanceTest() {
    Box("Floor", {0, 0, 0}, {40, 0.2f, 40}, 0);  // top at 0.1
    // A body 0.4 m deep at 1 m: its underside 0.8 m up, 0.7 m over the floor.
    car_ = &Box("Car", {0, 1, 0}, {2, 0.4f, 4}, 1);
    Body(*car_).SetUseGravity(false);  // it stays put while frames go by
  }
  // Enough looks for the gauge to settle on what it measures now.
  float Settled() {
    for (int i = 0; i < 200; ++i) gauge_.Sample(*car_, physics());
    return gauge_.value();
  }
  cr::GameObject* car_ = nullptr;
  cr::ClearanceGauge gauge_;
};

TEST_F(ClearanceTest, FollowsTheLowestSolidPartAsPartsComeGoAndChange) {
  EXPECT_EQ(gauge_.value(), 0);
  gauge_.Sample(*car_, physics());
  EXPECT_NEAR(gauge_.value(), 0.7f, 1e-3);
  EXPECT_NEAR(Settled(), 0.7f, 1e-3);

  // A skid plate hung 0.6 m under the body's centre: its underside 0.2 m over the floor.
  cr::GameObject& skid = Object("Skid", {0, -0.6f, 0}, &car_->transform());
  cr::BoxCollider& plate = AddBox(skid, {1, 0.2f, 1});
  EXPECT_NEAR(Settled(), 0.2f, 1e-3);
  skid.SetActive(false);
  EXPECT_NEAR(Settled(), 0.7f, 1e-3);
  skid.SetActive(true);
  EXPECT_NEAR(Settled(), 0.2f, 1e-3);
  plate.SetTrigger(true);
  EXPECT_NEAR(Settled(), 0.7f, 1e-3);
  plate.SetTrigger(false);
  EXPECT_NEAR(Settled(), 0.2f, 1e-3);

  // A collider added to a part already seen, lower still; then taken off again.
  cr::GameObject& bar = Object("Bar", {0, -0.7f, 0}, &car_->transform());
  EXPECT_NEAR(Settled(), 0.2f, 1e-3);  // no collider yet
  cr::BoxCollider& tow = AddBox(bar, {0.2f, 0.2f, 0.2f});
  EXPECT_NEAR(Settled(), 0.1f, 1e-3);
  scene().Destroy(tow);
  Steps(1);
  EXPECT_NEAR(Settled(), 0.2f, 1e-3);
  scene().Destroy(skid);
  Steps(1);
  EXPECT_NEAR(Settled(), 0.7f, 1e-3);
}

}  // namespace
}  // namespace crtest
