// Bodies on Bullet: gravity, drag as game engines define it, force modes, centre of mass, locks, teleports.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::ForceMode;
using cr::Vector3;

TEST_F(PhysicsTest, AFallingBodyDropsAboutFourPointNineMetresInOneSecond) {
  cr::GameObject& ball = Object("Ball", {0, 100, 0});
  ball.AddComponent<cr::SphereCollider>();
  ball.AddComponent<cr::Rigidbody>();
  Steps(50);
  EXPECT_NEAR(100 - ball.transform().position().y, 4.9, 0.15);
  EXPECT_NEAR(Body(ball).velocity().y, -9.81, 0.05);
}

// Each step multiplies the speed by 1 - drag * 0.02: 0.98 for the linear drag of 1 and 0.96 for
// the angular drag of 2. After 50 steps 10 m/s is down to about 3.64. A continuous decay, 10 / e,
// would give 3.68 and miss the 0.01 tolerance.
TEST_F(PhysicsTest, DragShrinksTheVelocityByDragTimesTheStepEachStep) {
  cr::GameObject& puck = Box("Puck", {0, 0, 0}, {1, 1, 1}, 1);
  cr::Rigidbody& body = Body(puck);
  body.SetUseGravity(false);
  body.SetDrag(1);
  body.SetAngularDrag(2);
  body.SetVelocity({10, 0, 0});
  body.SetAngularVelocity({0, 1, 0});
  Steps(50);
  EXPECT_NEAR(body.velocity().x, 10 * std::pow(0.98, 50), 0.01);
  EXPECT_NEAR(body.angularVelocity().y, std::pow(0.96, 50), 0.01);
}

TEST_F(PhysicsTest, AForceActsOverTheStepAndAnImpulseAtOnce) {
  cr::GameObject& a = Box("A", {0, 0, 0}, {1, 1, 1}, 2);
  cr::GameObject& b = Box("B", {5, 0, 0}, {1, 1, 1}, 2);
  for (auto* o : {&a, &b}) Body(*o).SetUseGravity(false);
  Body(a).AddForce({10, 0, 0}, ForceMode::Force);
  Body(b).AddForce({10, 0, 0}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(Body(a).velocity().x, 0);
  EXPECT_FLOAT_EQ(Body(b).velocity().x, 5);  // 10 / 2 kg, before any step
  Steps(1);
  EXPECT_NEAR(Body(a).velocity().x, 10.f / 2 * 0.02f, 1e-5);
  EXPECT_NEAR(Body(b).velocity().x, 5, 1e-5);
  Steps(1);  // forces last one step
  // A force kept for the second step would have doubled this to 0.2.
  EXPECT_NEAR(Body(a).velocity().x, 0.1, 1e-5);
}

// The quarter turn about z carries the body's up (0, 1, 0) to world (-1, 0, 0), so the spin must
// come out along negative x. A cube has the same inertia about each axis, which keeps y and z at
// zero.
TEST_F(PhysicsTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
  cr::GameObject& top = Box("Top", {0, 0, 0}, {1, 1, 1}, 1);
  top.transform().SetEulerAngles({0, 0, 90});  // own up now points along world -x
  Body(top).SetUseGravity(false);
  Body(top).AddRelativeTorque({0, 1, 0});
  Steps(1);
  const Vector3 w = Body(top).angularVelocity();
  EXPECT_LT(w.x, -0.01f);
  EXPECT_NEAR(w.y, 0, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
}

TEST_F(PhysicsTest, TheCentreOfMassDecidesWhetherAPushSpinsTheBody) {
  cr::GameObject& plank = Box("Plank", {0, 0, 0}, {4, 0.2f, 1}, 1);
  cr::Rigidbody& body = Body(plank);
  body.SetUseGravity(false);
  EXPECT_NEAR(glm::length(body.centerOfMass()), 0, 1e-5);  // automatic: the shapes' centre

  // A push through the centre of mass has no lever arm, so it moves the plank without turning it.
  body.AddForceAtPosition({0, 10, 0}, body.worldCenterOfMass());
  Steps(1);
  EXPECT_NEAR(glm::length(body.angularVelocity()), 0, 1e-5);

  body.SetCenterOfMass({1.5f, 0, 0});
  EXPECT_NEAR(body.worldCenterOfMass().x, 1.5f, 1e-5);
  // Clears the 0.2 m/s the first push left behind (10 N on 1 kg for 0.02 s).
  body.SetVelocity({0, 0, 0});
  body.AddForceAtPosition({0, 10, 0}, {0, 0, 0});  // left of the centre of mass: spins it
  Steps(1);
  // The lever arm is (-1.5, 0, 0) and the force (0, 10, 0); their cross product is (0, 0, -15),
  // hence a negative spin about z.
  EXPECT_LT(body.angularVelocity().z, -0.01f);
  // The object keeps its place while its centre of mass moved.
  EXPECT_NEAR(plank.transform().position().x, 0, 1e-3);
}

TEST_F(PhysicsTest, LocksAndTheAngularSpeedLimitHoldTheSpin) {
  cr::GameObject& locked = Box("Locked", {0, 0, 0}, {1, 1, 1}, 1);
  cr::GameObject& limited = Box("Limited", {5, 0, 0}, {1, 1, 1}, 1);
  for (auto* o : {&locked, &limited}) Body(*o).SetUseGravity(false);
  Body(locked).SetConstraints(cr::FreezeRotationY);
  Body(limited).SetMaxAngularVelocity(2);
  // The torque is added again before each step because it lasts for one step. On a 1 kg unit cube
  // (inertia 1/6) it would add 50 * 6 * 0.02 = 6 rad/s at a time, so the limit of 2 is already
  // needed in the first step.
  for (int i = 0; i < 20; ++i) {
    Body(locked).AddTorque({0, 50, 0});
    Body(limited).AddTorque({0, 50, 0});
    Steps(1);
  }
  EXPECT_NEAR(glm::length(Body(locked).angularVelocity()), 0, 1e-4);
  EXPECT_NEAR(glm::length(Body(limited).angularVelocity()), 2, 1e-3);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
  cr::GameObject& crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1);
  Body(crate).SetUseGravity(false);
  Body(crate).SetVelocity({1, 0, 0});
  Steps(1);
  crate.transform().SetPosition({10, 5, 0});
  Steps(1);
  // The step after the teleport still moves the crate at its old 1 m/s: 10 + 1 * 0.02.
  EXPECT_NEAR(crate.transform().position().x, 10.02, 1e-4);
  EXPECT_NEAR(crate.transform().position().y, 5, 1e-4);
  EXPECT_NEAR(Body(crate).velocity().x, 1, 1e-5);
}

// The cart has a body but no collider of its own, so it can land only if the wheel's sphere counts
// as part of it. The ground's top is at y = 0; a radius of 0.5 plus the wheel's 1 m offset puts
// the cart at 1.5.
TEST_F(PhysicsTest, AChildObjectsCollidersMoveWithTheBodyAbove) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
  cr::GameObject& cart = Object("Cart", {0, 3, 0});
  cart.AddComponent<cr::Rigidbody>();
  cr::GameObject& wheel = Object("Wheel", {0, -1, 0}, &cart.transform());
  wheel.AddComponent<cr::SphereCollider>().SetRadius(0.5f);
  // The 1.5 m fall takes about 0.55 s; two seconds leave time to settle.
  Steps(100);
  // The sphere below carries the cart: it rests 1.5 m up.
  EXPECT_NEAR(cart.transform().position().y, 1.5, 0.05);
  EXPECT_EQ(wheel.GetComponent<cr::SphereCollider>()->attachedRigidbody(), &Body(cart));
}

}  // namespace
}  // namespace crtest
