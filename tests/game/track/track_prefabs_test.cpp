// The track-element prefabs the circuits use load, and their pieces move as the circuits expect.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/track/carretera_tramp.h"
#include "game/track/puente_vertical.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

// Loads all the prefabs into one scene, compares positions and rotation before and after half a
// second, then sets off the trap section by hand.
TEST(TrackPrefabs, EveryElementLoadsAndItsPieceMoves) {
  GameWorld world;
  ASSERT_EQ(LoadSceneText(world, R"({"objects": [
      {"prefab": "TrackBarrier", "name": "Barrier"},
      {"prefab": "TrackContainer", "name": "Container", "position": [20, 0, 0]},
      {"prefab": "TrackRamp", "name": "Ramp", "position": [40, 0, 0]},
      {"prefab": "TrackElevator", "name": "Elevator", "position": [60, 0, 0]},
      {"prefab": "TrackTube", "name": "Tube", "position": [80, 0, 0]},
      {"prefab": "TrackBridge", "name": "Bridge", "position": [100, 0, 0]},
      {"prefab": "TrapSection", "name": "Traps", "position": [0, 0, 100]},
      {"name": "ColliderBottom", "position": [0, 50, 0], "components": [{"type": "BoxCollider"}]}
    ]})",
                          "scenes/prefabs.json"),
            "");
  // The axis indexes the local position, 0 for x and 1 for y. The elevator is followed through its
  // Platform child, the part that travels.
  struct Case {
    const char* path;
    int axis;
  } cases[] = {{"Barrier", 1}, {"Container", 1}, {"Ramp", 0}, {"Elevator/Platform", 1}};
  // Read before any frame runs and in the order of the cases, so that before[i] belongs to
  // cases[i].
  std::vector<float> before;
  for (const auto& c : cases) before.push_back(world.Object(c.path).transform().localPosition()[c.axis]);
  const cr::Quaternion tube = world.Object("Tube").transform().localRotation();
  world.Seconds(0.5);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NE(world.Object(cases[i].path).transform().localPosition()[cases[i].axis], before[i]) << cases[i].path;
  // The absolute value makes a quaternion and its negative count as the same rotation. The dot
  // product is the cosine of half the angle turned, so below 0.9999 means a turn of more than
  // about 1.6 degrees.
  EXPECT_LT(std::fabs(glm::dot(world.Object("Tube").transform().localRotation(), tube)), 0.9999f);
  // Unlike the other pieces, the bridge must still be at rest after the same half second.
  EXPECT_FALSE(world.Object("Bridge/Bridge").GetComponent<PuenteVertical>()->moving());

  // The traps come out of their section only for a car's bottom collider.
  auto& tramp = *world.Object("Traps").GetComponent<CarreteraTramp>();
  // The handler is called directly with the collider, which hangs 50 up, so no overlap has to be
  // simulated.
  tramp.OnTriggerEnter(*world.Object("ColliderBottom").GetComponent<cr::Collider>());
  // Stops here on null, because the next line dereferences the trap.
  ASSERT_NE(tramp.trap(1), nullptr);
  EXPECT_TRUE(tramp.trap(1)->activeInHierarchy());
}

}  // namespace
}  // namespace crtest
