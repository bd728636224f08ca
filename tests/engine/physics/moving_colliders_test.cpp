// Moving pieces carry and push the cars that touch them, and nothing passes through a 1 m collider at 40 m/s.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

// Moves its object every frame, as the track's shuttling pieces do.
struct Shuttle : cr::Component {
  cr::Vector3 velocity{0, 0, 0};
  void Update() override {
    transform().SetLocalPosition(transform().localPosition() + velocity * context().time.deltaTime);
  }
};

class MovingTest : public PhysicsTest,
                   public ::testing::WithParamInterface<bool> {};  // a kinematic body, or a bare collider

TEST_P(MovingTest, APlatformMovedEveryFrameCarriesTheCrateOnIt) {
  cr::GameObject& platform = Box("Platform", {0, 0, 0}, {6, 0.5f, 6}, 0);
  if (GetParam()) platform.AddComponent<cr::Rigidbody>().SetKinematic(true);
  cr::GameObject& crate = Box("Crate", {0, 0.76f, 0}, {1, 1, 1}, 1);
  Steps(20);
  platform.AddComponent<Shuttle>().velocity = {1.5f, 0, 0};
  for (int i = 0; i < 120; ++i) rt().Frame(1.0 / 60);  // frames and steps out of step, as in the game
  const float moved = platform.transform().position().x;
  EXPECT_NEAR(moved, 3, 0.05);
  // It slips while the platform starts at once (friction 0.6 x 0.6), then rides at the platform's speed.
  EXPECT_NEAR(Body(crate).velocity().x, 1.5, 0.05);
  EXPECT_NEAR(crate.transform().position().x, moved - 1.5f * 1.5f / (2 * 0.36f * 9.81f), 0.1);
  EXPECT_GT(crate.transform().position().y, 0.5f);
}

TEST_P(MovingTest, AFastMovingSlabPushesARestingCrateInsteadOfPassingIt) {
  Box("Ground", {0, -0.5f, 0}, {400, 1, 40}, 0);
  cr::GameObject& slab = Box("Slab", {-3, 1, 0}, {1, 2, 4}, 0);
  if (GetParam()) slab.AddComponent<cr::Rigidbody>().SetKinematic(true);
  cr::GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(10);
  slab.AddComponent<Shuttle>().velocity = {40, 0, 0};
  for (int i = 0; i < 25; ++i) rt().Frame(0.02);
  EXPECT_GT(crate.transform().position().x, slab.transform().position().x + 0.9f);
}

INSTANTIATE_TEST_SUITE_P(BodyOrCollider, MovingTest, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "KinematicBody" : "BareCollider"; });

TEST_F(PhysicsTest, ACrateThrownAtFortyMetresPerSecondStopsAtAOneMetreWall) {
  Box("Wall", {10, 0, 0}, {1, 10, 10}, 0);
  for (const cr::Vector3 size : {cr::Vector3(1, 1, 1), cr::Vector3(0.3f, 0.3f, 0.3f)}) {
    cr::GameObject& crate = Box("Crate", {0, 0, 0}, size, 1);
    Body(crate).SetUseGravity(false);
    Body(crate).SetVelocity({40, 0, 0});
    Steps(50);
    EXPECT_LT(crate.transform().position().x, 9.5f) << "size " << size.x;
    scene().Destroy(crate);
    Steps(1);
  }
}

}  // namespace
}  // namespace crtest
