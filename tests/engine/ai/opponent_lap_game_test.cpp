// An opponent on a small walled test circuit (flat ground, a hand-written line of waypoints): it laps, and
// it finds its way again when it starts facing the wrong way.
#include <gtest/gtest.h>

#include "cr_build_paths.h"
#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/physics/rigidbody.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

std::filesystem::path AiFixtures() { return std::filesystem::path(CR_TEST_FIXTURES) / "ai"; }

struct LapRun {
  float seconds = 0;
  int laps = 0;
  int resets = 0;
  float worstTilt = 0;
};

LapRun Drive(GameWorld& world, const std::string& car, float maxSeconds, int wantLaps) {
  LapRun run;
  cr::GameObject& obj = world.Object(car);
  auto& driver = *obj.GetComponent<cr::WaypointDriver>();
  for (int step = 0; step < static_cast<int>(maxSeconds / 0.02f); ++step) {
    world.Steps(1);
    run.seconds += 0.02f;
    const float c = glm::clamp(obj.transform().up().y, -1.f, 1.f);
    run.worstTilt = std::max(run.worstTilt, std::acos(c) * cr::Mathf::Rad2Deg);
    if (driver.laps() >= wantLaps) break;
  }
  run.laps = driver.laps();
  run.resets = driver.resets();
  return run;
}

TEST(OpponentOnTestCircuit, LapsTheCircuit) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  const LapRun run = Drive(world, "Opponent", 90, 2);
  EXPECT_EQ(run.laps, 2);
  EXPECT_EQ(run.resets, 0);
  EXPECT_LT(run.worstTilt, 20.f);
  EXPECT_LT(run.seconds, 40.f) << "two laps of 245 m";
}

TEST(OpponentOnTestCircuit, TurnsRoundWhenPlacedBackwards) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  world.Object("Opponent").transform().SetEulerAngles({0, -90, 0});
  const LapRun run = Drive(world, "Opponent", 60, 1);
  EXPECT_EQ(run.laps, 1);
  EXPECT_EQ(run.resets, 0);
  EXPECT_LT(run.seconds, 30.f);
}

// The traffic light's hold: with both behaviours off the car stands on its brakes; switched on it drives.
TEST(OpponentOnTestCircuit, StandsStillWhileBothBehavioursAreOff) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  cr::GameObject& car = world.Object("Opponent");
  car.GetComponent<cr::CarController>()->SetEnabled(false);
  car.GetComponent<cr::WaypointDriver>()->SetEnabled(false);
  world.Seconds(0.5);  // settles on its springs
  const cr::Vector3 start = car.transform().position();
  world.Seconds(2.3);
  EXPECT_LT(glm::distance(car.transform().position(), start), 0.05f);
  EXPECT_LT(glm::length(car.GetComponent<cr::Rigidbody>()->velocity()), 0.05f);

  // The driver alone still leaves it held: nothing turns its inputs into motion.
  car.GetComponent<cr::WaypointDriver>()->SetEnabled(true);
  world.Seconds(1);
  EXPECT_LT(glm::distance(car.transform().position(), start), 0.05f);

  car.GetComponent<cr::CarController>()->SetEnabled(true);
  world.Seconds(2);
  EXPECT_GT(glm::distance(car.transform().position(), start), 5.f);
}

// Dropped from 3 m nearly on its roof (rolled 150 degrees), it lands on its wheels and drives on, no reset.
TEST(OpponentOnTestCircuit, LandsOnItsWheels) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  cr::GameObject& car = world.Object("Opponent");
  car.transform().SetPosition({-24, 3, -20});
  car.transform().SetEulerAngles({0, 90, 150});
  world.Seconds(2);
  EXPECT_GT(car.transform().up().y, 0.95f);
  EXPECT_EQ(car.GetComponent<cr::CarController>()->groundedWheels(), 4);
  const LapRun run = Drive(world, "Opponent", 40, 1);
  EXPECT_EQ(run.laps, 1);
  EXPECT_EQ(run.resets, 0);
}

// Four cars of different skill from one grid: they all lap without a reset, and they spread out.
TEST(OpponentOnTestCircuit, AFieldOfFourSpreadsOut) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_field.json"), "");
  const char* cars[] = {"Opponent1", "Opponent2", "Opponent3", "Opponent4"};
  float finished[4] = {0, 0, 0, 0};
  for (int step = 0; step < 150 * 50; ++step) {
    world.Steps(1);
    bool all = true;
    for (int i = 0; i < 4; ++i) {
      const int laps = world.Object(cars[i]).GetComponent<cr::WaypointDriver>()->laps();
      if (laps >= 4 && finished[i] == 0) finished[i] = step * 0.02f;
      all = all && finished[i] > 0;
    }
    if (all) break;
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cars[i]);
    EXPECT_GT(finished[i], 0.f) << "finished four laps";
    EXPECT_EQ(world.Object(cars[i]).GetComponent<cr::WaypointDriver>()->resets(), 0);
  }
  // Skill 0.85 to 0.4: the best a clear margin ahead of the slowest after four laps.
  EXPECT_LT(finished[0] + 3, finished[3]);
}

}  // namespace
}  // namespace crtest
