// The starter hover car's wheels stand with their axles across the car from the first frame, whatever drives
// it, and keep that pose when a pedal starts them spinning.
#include <gtest/gtest.h>

#include "game/vehicle/rotacion_reloj.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// How well each tyre's axle (its mesh's x) lines up with the car's right, the worst of the four.
float WorstAxle(GameWorld& world) {
  const cr::Vector3 right = world.Object("gamecontroller/Vehicle0").transform().right();
  float worst = 1;
  for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
    const cr::Transform& tyre = world.Object(std::string("gamecontroller/Vehicle0/Model/") + wheel + "/Tyre").transform();
    worst = std::min(worst, std::fabs(glm::dot(tyre.right(), right)));
  }
  return worst;
}

TEST(HoverWheelPose, TheAxlesRunAcrossTheCarBeforeAndAfterAPedalIsPressed) {
  GameWorld world({CR_BUILD_ASSETS});
  ASSERT_EQ(world.Load("Level1"), "");
  world.Frames(1);
  EXPECT_GT(WorstAxle(world), 0.999f) << "before any pedal";
  world.Object("gamecontroller/Vehicle0/WheelSpin").GetComponent<rotacion_reloj>()->girar();
  for (int i = 0; i < 20; ++i) {
    world.Frames(1);
    EXPECT_GT(WorstAxle(world), 0.999f) << "spinning, frame " << i;
  }
}

}  // namespace
}  // namespace crtest
