// Rotation locks act about the body's own axes, whichever way the body is turned.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

TEST_F(PhysicsTest, ARotationLockHoldsTheBodysOwnAxisInEveryHeading) {
  for (float heading : {0.f, 90.f, 180.f, -45.f, 30.f}) {
    SCOPED_TRACE("heading " + std::to_string(heading));
    cr::GameObject& bike = Box("Bike" + std::to_string(heading), {heading * 10, 0, 0}, {0.5f, 1, 2}, 100);
    bike.transform().SetEulerAngles({0, heading, 0});
    cr::Rigidbody& body = Body(bike);
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    body.SetConstraints(cr::FreezeRotationZ);
    Steps(1);
    const cr::Transform& t = bike.transform();
    // A twist about its own forward does nothing; one about its own right pitches it as if unlocked.
    for (int i = 0; i < 10; ++i) {
      body.AddTorque(t.forward() * 200.f);
      Steps(1);
    }
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0, 1e-4);
    body.SetAngularVelocity({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
      body.AddTorque(t.right() * 200.f);
      Steps(1);
    }
    const Vector3 w = body.angularVelocity();
    EXPECT_GT(glm::dot(w, t.right()), 0.5f);
    EXPECT_NEAR(glm::dot(w, t.forward()), 0, 1e-4);
    // A spin about world up (a yaw) keeps the forward axis level while it turns: nothing is lost to the lock.
    body.SetAngularVelocity({0, 1, 0});
    bike.transform().SetEulerAngles({0, heading, 0});
    Steps(20);
    EXPECT_NEAR(body.angularVelocity().y, 1, 1e-3);
    EXPECT_NEAR(t.forward().y, 0, 1e-3);
    scene().Destroy(bike);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ALockedAxisTurnedByAnotherRotationCarriesNoSpin) {
  // Pitched up 30 degrees and spun about world up: the spin vector has a part along the body's forward,
  // which the lock on z takes out, while the rest of the spin goes on.
  cr::GameObject& bike = Box("Bike", {0, 0, 0}, {0.5f, 1, 2}, 100);
  bike.transform().SetEulerAngles({-30, 0, 0});
  cr::Rigidbody& body = Body(bike);
  body.SetUseGravity(false);
  body.SetConstraints(cr::FreezeRotationZ);
  body.SetAngularVelocity({0, 1, 0});
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    EXPECT_NEAR(glm::dot(body.angularVelocity(), bike.transform().forward()), 0, 1e-4) << i;
  }
  EXPECT_GT(glm::length(body.angularVelocity()), 0.5f);
}

}  // namespace
}  // namespace crtest
