// Physics::Raycast: nearest hit, layer masks, triggers, reach, and which collider of a body was hit;
// Physics::RaycastGround: the same past every dynamic body.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

class RaycastTest : public PhysicsTest {
 protected:
  RaycastTest() {
    // Three slabs stacked under the ray's origin: Default at y 0, Characters at 2, Bike at 4.
    Box("Floor", {0, 0, 0}, {10, 0.2f, 10}, 0);
    Box("CharacterSlab", {0, 2, 0}, {10, 0.2f, 10}, 0).layer = rt().project.NameToLayer("Characters");
    Box("BikeSlab", {0, 4, 0}, {10, 0.2f, 10}, 0).layer = rt().project.NameToLayer("Bike");
  }
  std::string FirstHit(int mask) {
    auto hit = physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, mask);
    return hit ? hit->collider->gameObject().name : "nothing";
  }
};

TEST_F(RaycastTest, TheMaskDecidesWhichLayersTheRaySees) {
  const int characters = 1 << 8, bike = 1 << 9;
  struct Case {
    int mask;
    const char* hit;
  } cases[] = {
      {cr::Physics::kAllLayers, "BikeSlab"}, {~bike, "CharacterSlab"}, {~(bike | characters), "Floor"},
      {characters, "CharacterSlab"},         {1 << 5, "nothing"},      {0, "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstHit(c.mask), c.hit) << "mask " << c.mask;
}

TEST_F(RaycastTest, AHitReportsPointNormalAndDistanceWithinReach) {
  auto hit = physics().Raycast({1, 10, 1}, {0, -2, 0}, 20);  // any length of direction
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10 - 4.1, 1e-3);
  EXPECT_NEAR(hit->point.y, 4.1, 1e-3);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4);
  EXPECT_FALSE(physics().Raycast({1, 10, 1}, {0, -1, 0}, 5.8f));  // falls short
  EXPECT_FALSE(physics().Raycast({1, 10, 1}, {0, 0, 0}, 20));     // no direction
  EXPECT_FALSE(physics().Raycast({1, 10, 1}, {0, 1, 0}, 20));     // nothing above
}

TEST_F(RaycastTest, RaysPassThroughTriggersUnlessTheProjectSaysOtherwise) {
  cr::GameObject& gate = Box("Checkpoint", {0, 7, 0}, {10, 1, 10}, 0);
  gate.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  EXPECT_EQ(FirstHit(cr::Physics::kAllLayers), "BikeSlab");
  rt().project.raysHitTriggers = true;
  EXPECT_EQ(FirstHit(cr::Physics::kAllLayers), "Checkpoint");
}

// A ground ray passes through what the physics moves (a crate, a car, a trigger riding on one) and stops at what
// it does not: a static collider or a kinematic body.
TEST_F(RaycastTest, AGroundRayPassesThroughDynamicBodiesOnly) {
  cr::GameObject& crate = Box("Crate", {0, 8, 0}, {2, 0.5f, 2}, 1);
  Body(crate).SetUseGravity(false);
  cr::GameObject& rider = Object("Rider", {0, 1, 0}, &crate.transform());
  AddBox(rider, {2, 0.2f, 2}).SetTrigger(true);
  rt().project.raysHitTriggers = true;
  auto ground = [&] {
    auto hit = physics().RaycastGround({0, 10, 0}, {0, -1, 0}, 20);
    return hit ? hit->collider->gameObject().name : "nothing";
  };
  EXPECT_EQ(FirstHit(cr::Physics::kAllLayers), "Rider");
  EXPECT_EQ(ground(), "BikeSlab");
  Body(crate).SetKinematic(true);
  EXPECT_EQ(ground(), "Rider");
}

TEST_F(RaycastTest, ARayNamesTheColliderOfABodyItHitAndSeesTheBodyWhereItMoved) {
  cr::GameObject& car = Object("Car", {20, 1, 0});
  car.AddComponent<cr::Rigidbody>().SetUseGravity(false);
  AddBox(Object("Cabin", {0, 1, 0}, &car.transform()), {1, 1, 1});
  cr::GameObject& bumper = Object("Bumper", {0, 0, 2}, &car.transform());
  AddBox(bumper, {1, 0.5f, 0.5f}).gameObject().layer = rt().project.NameToLayer("Characters");

  auto hit = physics().Raycast({20, 10, 2}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "Bumper");
  EXPECT_EQ(hit->rigidbody(), car.GetComponent<cr::Rigidbody>());
  // With the bumper's layer masked out the ray finds nothing else below it.
  EXPECT_FALSE(physics().Raycast({20, 10, 2}, {0, -1, 0}, 20, ~(1 << 8)));

  Body(car).SetVelocity({0, 0, 10});
  Steps(5);  // 1 m further along z
  auto moved = physics().Raycast({20, 10, 3}, {0, -1, 0}, 20);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->gameObject().name, "Bumper");
}

}  // namespace
}  // namespace crtest
