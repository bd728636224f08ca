// The opponents' pace across the six circuits (scene data written by tools/track/level_track.py): the field
// gets faster and surer from circuit to circuit, the free hover car out-paces half of circuit 0's field on a
// straight, and on the last circuit at most one opponent is slower, so a podium asks for an upgrade or a
// better vehicle. An opponent's pace is the top speed its skill aims for (engine/ai/skill.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/ai/car_controller.h"
#include "engine/ai/skill.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicle/hover_car_control.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

struct Opponent {
  float topSpeed, skill;
  float Pace() const { return cr::TuningForSkill(skill, topSpeed, 9).limits.topSpeed; }
};

TEST(OpponentPace, TheFieldGetsFasterFromCircuitToCircuitAndTheFreeCarCanReachThePodiumFirst) {
  GameWorld world({CR_BUILD_ASSETS});
  ASSERT_EQ(world.Load("Level1"), "");
  // The free car's top speed at level 0: thrust / (mass x drag).
  cr::GameObject& freeCar = world.Object("gamecontroller/Vehicle0");
  const HoverCarControl& hover = *freeCar.GetComponent<HoverCarControl>();
  ASSERT_EQ(hover.m_accelLevels.size(), 5u);
  ASSERT_EQ(hover.m_dragLevels.size(), 5u);
  const float freeTop =
      hover.m_accelLevels[0] / (freeCar.GetComponent<cr::Rigidbody>()->mass() * hover.m_dragLevels[0]);

  std::vector<std::vector<Opponent>> circuits;
  for (int n = 0; n < 6; ++n) {
    std::vector<Opponent> field;
    for (int k = 1; k <= 4; ++k) {
      cr::GameObject& car = world.Object("Circuit" + std::to_string(n) + "/OpponentCar" + std::to_string(k));
      field.push_back({car.GetComponent<cr::CarController>()->topSpeed, car.GetComponent<cr::WaypointDriver>()->skill});
    }
    circuits.push_back(field);
  }
  for (int n = 1; n < 6; ++n)
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("circuit " + std::to_string(n) + ", opponent " + std::to_string(k + 1));
      EXPECT_GT(circuits[n][k].topSpeed, circuits[n - 1][k].topSpeed);
      EXPECT_GT(circuits[n][k].skill, circuits[n - 1][k].skill);
    }
  auto slower = [&](const std::vector<Opponent>& field) {
    return std::count_if(field.begin(), field.end(), [&](const Opponent& o) { return o.Pace() < freeTop; });
  };
  EXPECT_GE(slower(circuits[0]), 2) << "the free car's " << freeTop << " m/s leaves it a podium on circuit 0";
  EXPECT_LE(slower(circuits[5]), 1) << "circuit 5 asks for more than the free car's " << freeTop << " m/s";
}

}  // namespace
}  // namespace crtest
