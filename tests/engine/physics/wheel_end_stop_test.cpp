// The end of a wheel's travel is solid: a hard landing or a wheel pushed into the ground never leaves the
// tyre inside the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/wheel_collider.h"
#include "tests/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

class EndStopTest : public PhysicsTest {
 protected:
  static constexpr float kRadius = 0.33f, kTravel = 0.2f;

  // A heavy two-wheeled body on soft springs: at full travel they hold far less than a landing needs.
  EndStopTest() {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 0);
    bike_ = &Box("Bike", {0, 4, 0}, {0.5f, 0.5f, 1.6f}, 200);
    for (float z : {0.72f, -0.72f}) {
      cr::GameObject& w = Object("Wheel" + std::to_string(z), {0, -0.35f, z}, &bike_->transform());
      auto& wheel = w.AddComponent<cr::WheelCollider>();
      wheel.radius = kRadius;
      wheel.suspensionDistance = kTravel;
      wheel.spring = 12000;
      wheel.damper = 1500;
      wheels_.push_back(&wheel);
    }
    Body(*bike_).SetCenterOfMass({0, -0.5f, 0});
    Body(*bike_).SetConstraints(cr::FreezeRotationZ);
  }
  // How far the tyre at full compression is inside the ground (0 when it is not); the ground is y = 0.
  float Depth() const {
    float depth = 0;
    for (auto* w : wheels_) {
      const cr::Transform& t = w->transform();
      const float bottom = t.TransformPoint(w->center).y - kRadius;
      depth = std::max(depth, -bottom);
    }
    return depth;
  }
  cr::GameObject* bike_ = nullptr;
  std::vector<cr::WheelCollider*> wheels_;
};

TEST_F(EndStopTest, AHardLandingStopsAtTheEndOfTheTravel) {
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    worst = std::max(worst, Depth());
  }
  EXPECT_LT(worst, 0.05f) << "the tyres went into the road";
  // Then it rests on its springs, both wheels on the ground.
  for (auto* w : wheels_) EXPECT_TRUE(w->isGrounded());
  EXPECT_NEAR(Body(*bike_).velocity().y, 0, 0.05);
  EXPECT_GT(bike_->transform().position().y, 0.35f + kRadius);
}

TEST_F(EndStopTest, AWheelPushedIntoTheGroundComesBackOutWithoutALaunch) {
  Steps(100);
  // Teleported 0.25 m down: both tyres are deep in the road.
  bike_->transform().SetPosition(bike_->transform().position() - Vector3(0, 0.25f + kTravel, 0));
  Steps(1);
  ASSERT_GT(Depth(), 0.1f);
  float fastest = 0;
  for (int i = 0; i < 25; ++i) {
    Steps(1);
    fastest = std::max(fastest, Body(*bike_).velocity().y);
  }
  EXPECT_LT(Depth(), 0.01f);
  EXPECT_LT(fastest, 4) << "pushed out, not thrown";
  for (auto* w : wheels_) EXPECT_TRUE(w->isGrounded());
}

}  // namespace
}  // namespace crtest
