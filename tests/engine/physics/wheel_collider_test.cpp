// The ray-cast wheel: suspension at rest, drive, brakes that lock and skid, steering, and off the ground.
#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

// A 400 kg box on four ray-cast wheels over flat ground whose top is y = 0. Wheels 0 and 1 are the
// front pair and 2 and 3 the rear, an order the tests rely on when they drive or steer by index.
// Each test starts with the car just above the ground, so those that need it at rest on its
// springs must step first.
class WheelTest : public PhysicsTest {
 protected:
  static constexpr float kMass = 400, kRadius = 0.35f, kTravel = 0.3f, kSpring = 35000;

  WheelTest() {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, 0);
    // At 0.7 m a fully hanging wheel has its bottom at 0.7 - 0.3 - 0.35 = 0.05 m, a short drop
    // onto the springs.
    car_ = &Box("Car", {0, 0.7f, 0}, {1.6f, 0.4f, 3}, kMass);
    const char* names[] = {"FL", "FR", "RL", "RR"};
    const Vector3 places[] = {{-0.7f, 0, 1.2f}, {0.7f, 0, 1.2f}, {-0.7f, 0, -1.2f}, {0.7f, 0, -1.2f}};
    for (int i = 0; i < 4; ++i) {
      cr::GameObject& w = Object(names[i], places[i], &car_->transform());
      wheels_[i] = &w.AddComponent<cr::WheelCollider>();
      wheels_[i]->radius = kRadius;
      wheels_[i]->suspensionDistance = kTravel;
      wheels_[i]->spring = kSpring;
    }
    // The centre of mass stays midway between the wheels in x and z, which is what gives each
    // wheel an equal share of the weight.
    Body(*car_).SetCenterOfMass({0, -0.3f, 0});
  }
  cr::Rigidbody& body() { return Body(*car_); }
  float Forward() { return glm::dot(body().velocity(), car_->transform().forward()); }
  // Drops the grounded result: for a wheel in the air the slips read 0 and the collider is null,
  // so callers that care must ask GetGroundHit themselves.
  cr::WheelHit Hit(int i) {
    cr::WheelHit h;
    wheels_[i]->GetGroundHit(h);
    return h;
  }
  // Settles the car for a second first, then sets the body's speed alone. The wheels are still at
  // rest at that moment and slip until the road has turned them.
  void Rolling(float speed) {
    Steps(50);
    body().SetVelocity(car_->transform().forward() * speed);
    Steps(25);  // the wheels spin up to the road
  }

  cr::GameObject* car_ = nullptr;
  cr::WheelCollider* wheels_[4] = {};
};

TEST_F(WheelTest, TheCarRestsOnItsSpringsWithAQuarterOfItsWeightOnEachWheel) {
  Steps(100);
  const float load = kMass * 9.81f / 4;
  for (int i = 0; i < 4; ++i) {
    cr::WheelHit h;
    ASSERT_TRUE(wheels_[i]->GetGroundHit(h)) << i;
    EXPECT_NEAR(h.force, load, load * 0.03f) << i;
    EXPECT_NEAR(h.normal.y, 1, 1e-4);
    EXPECT_EQ(h.collider->gameObject().name, "Ground");
    EXPECT_NEAR(h.forwardSlip, 0, 0.01);
    EXPECT_NEAR(wheels_[i]->rpm(), 0, 1);
  }
  // Each wheel carries 400 * 9.81 / 4 = 981 N, which presses its spring in by 981 / 35000 = 0.028
  // m. The car therefore rests at 0.35 + 0.3 - 0.028 = 0.622 m.
  EXPECT_NEAR(car_->transform().position().y, kRadius + kTravel - load / kSpring, 0.01);
  EXPECT_NEAR(glm::length(body().velocity()), 0, 0.01);
  // The model sits at the wheel's centre after the suspension.
  Vector3 p;
  cr::Quaternion q;
  wheels_[0]->GetWorldPose(p, q);
  EXPECT_NEAR(p.y, kRadius, 0.01);
}

TEST_F(WheelTest, DriveTorqueAcceleratesTheCarAndTheWheelsTurnWithTheRoad) {
  Steps(50);
  wheels_[2]->motorTorque = wheels_[3]->motorTorque = 300;
  Steps(100);
  const float v = Forward();
  EXPECT_GT(v, 2.f);
  // Road speed over circumference gives turns per second, times 60 for rpm: at 7 m/s, 7 / 2.2 * 60
  // is about 191.
  const float rollingRpm = v / (2 * cr::Mathf::PI * kRadius) * 60;
  EXPECT_NEAR(wheels_[0]->rpm(), rollingRpm, rollingRpm * 0.02f);  // the free front wheel rolls
  EXPECT_NEAR(wheels_[2]->rpm(), rollingRpm, rollingRpm * 0.02f);  // the gripping rear turns with the road
  EXPECT_LT(Hit(2).forwardSlip, 0);  // and uses most of its grip: driving slip is negative
  EXPECT_GT(Hit(2).forwardSlip, -0.4f);
  EXPECT_NEAR(car_->transform().position().x, 0, 0.01);  // straight ahead
}

TEST_F(WheelTest, AModerateBrakeSlowsTheRollingWheelsAndAHardOneLocksThemIntoASkid) {
  Rolling(15);
  // 300 N m at a 0.35 m radius asks about 857 N of each tyre, less than the 981 N it carries at
  // rest, so the wheels slow with the road instead of locking.
  for (auto* w : wheels_) w->brakeTorque = 300;
  Steps(10);
  EXPECT_LT(Forward(), 14.5f);
  EXPECT_GT(wheels_[0]->rpm(), 100);
  EXPECT_LT(std::fabs(Hit(0).forwardSlip), 0.4f);

  // This asks for over 14000 N per tyre, far past what the road can return, so the wheels stop
  // while the car slides on.
  for (auto* w : wheels_) w->brakeTorque = 5000;
  Steps(10);
  EXPECT_NEAR(wheels_[0]->rpm(), 0, 1e-3);
  EXPECT_GT(Hit(0).forwardSlip, 0.5f);  // skidding: braking slip is positive
  Steps(200);
  EXPECT_NEAR(Forward(), 0, 0.05);
  EXPECT_NEAR(Hit(0).forwardSlip, 0, 0.05);  // stopped: nothing slides any more
}

// With 2.4 m between the axles, 10 m/s and 10 degrees of steering, rolling without slip would yaw
// at 10 / 2.4 * tan(10°), about 0.73 rad/s. That is some 42 degrees in the second stepped here,
// well inside the bounds of 10 and 90.
TEST_F(WheelTest, SteeringTheFrontWheelsTurnsTheCarRight) {
  Rolling(10);
  wheels_[0]->steerAngle = wheels_[1]->steerAngle = 10;
  Steps(50);
  EXPECT_GT(body().angularVelocity().y, 0.3f);  // positive about up: a right turn
  EXPECT_GT(car_->transform().eulerAngles().y, 10.f);
  EXPECT_LT(car_->transform().eulerAngles().y, 90.f);
  EXPECT_NE(Hit(0).sidewaysSlip, 0);
}

TEST_F(WheelTest, OffTheGroundAWheelReportsNothingAndHangsAtFullTravel) {
  // The ground is now far beyond the wheel's reach of travel plus radius, 0.65 m. The step that
  // follows lets the wheel look for the ground again from the new height.
  car_->transform().SetLocalPosition({car_->transform().localPosition().x, 20, car_->transform().localPosition().z});
  Steps(1);
  cr::WheelHit h;
  EXPECT_FALSE(wheels_[0]->isGrounded());
  EXPECT_FALSE(wheels_[0]->GetGroundHit(h));
  EXPECT_EQ(h.collider, nullptr);
  EXPECT_EQ(h.forwardSlip, 0);
  EXPECT_EQ(h.sidewaysSlip, 0);
  Vector3 p;
  cr::Quaternion q;
  wheels_[0]->GetWorldPose(p, q);
  // Measured from the car's present height, not from 20, since the car has already begun to fall
  // during the step.
  EXPECT_NEAR(p.y, car_->transform().position().y - kTravel, 1e-3);
}

}  // namespace
}  // namespace crtest
