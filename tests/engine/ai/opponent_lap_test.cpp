// An opponent on a small walled test circuit (flat ground, a hand-written line of waypoints): it laps, and
// it finds its way again when it starts facing the wrong way.
#include <gtest/gtest.h>

#include <cstdio>

#include "cr_build_paths.h"
#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/physics/rigidbody.h"
#include "tests/vehicle/vehicle_test_support.h"

namespace crtest {
namespace {

std::filesystem::path AiFixtures() { return std::filesystem::path(CR_TEST_FIXTURES) / "ai"; }

// Outcome of one drive. laps and resets are copied from the driver at the end, while seconds and
// worstTilt build up step by step in Drive.
struct LapRun {
  float seconds = 0;
  int laps = 0;
  int resets = 0;
  // Largest angle in degrees between the car's up axis and the world's, over all steps.
  float worstTilt = 0;
};

// Steps the world 0.02 s at a time until the driver counts wantLaps or the time is spent; 90 s
// gives about 4500 steps. Running out of time is not reported here, so callers must check laps.
// The named object needs a WaypointDriver, and a Rigidbody too when verbose.
LapRun Drive(GameWorld& world, const std::string& car, float maxSeconds, int wantLaps, bool verbose = false) {
  LapRun run;
  cr::GameObject& obj = world.Object(car);
  auto& driver = *obj.GetComponent<cr::WaypointDriver>();
  for (int step = 0; step < static_cast<int>(maxSeconds / 0.02f); ++step) {
    world.Steps(1);
    run.seconds += 0.02f;
    // Rounding can push the y of a unit vector just past 1, where acos gives NaN. Upright is y = 1
    // and 0 degrees; y = 0.94 is about 20 degrees.
    const float c = glm::clamp(obj.transform().up().y, -1.f, 1.f);
    run.worstTilt = std::max(run.worstTilt, std::acos(c) * cr::Mathf::Rad2Deg);
    if (verbose && step % 25 == 0) {
      const cr::Vector3 p = obj.transform().position();
      std::printf("t=%5.1f p=(%6.1f %5.2f %6.1f) v=%5.1f vt=%5.1f trav=%6.1f gap=%4.1f mode=%d\n", run.seconds, p.x,
                  p.y, p.z, glm::length(obj.GetComponent<cr::Rigidbody>()->velocity()), driver.pilot().targetSpeed(),
                  driver.pilot().travelled(), driver.pilot().gap(), static_cast<int>(driver.pilot().mode()));
    }
    // Tested after the step, so the step that completes the last lap is counted in seconds.
    if (driver.laps() >= wantLaps) break;
  }
  run.laps = driver.laps();
  run.resets = driver.resets();
  return run;
}

TEST(OpponentOnTestCircuit, LapsTheCircuit) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  const LapRun run = Drive(world, "Opponent", 90, 2, true);
  EXPECT_EQ(run.laps, 2);
  EXPECT_EQ(run.resets, 0);
  EXPECT_LT(run.worstTilt, 20.f);
  std::printf("two laps in %.1f s\n", run.seconds);
}

}  // namespace
}  // namespace crtest
namespace crtest {
namespace {
TEST(OpponentOnTestCircuit, TurnsRoundWhenPlacedBackwards) {
  GameWorld world({AiFixtures()});
  ASSERT_EQ(world.Load("scenes/ai_circuit.json"), "");
  // A yaw of -90 degrees turns +z to -x. It is set after the load and before the first step, so
  // the driver meets it from the start.
  world.Object("Opponent").transform().SetEulerAngles({0, -90, 0});
  const LapRun run = Drive(world, "Opponent", 60, 1, true);
  EXPECT_EQ(run.laps, 1);
  EXPECT_EQ(run.resets, 0);
  std::printf("one lap in %.1f s\n", run.seconds);
}
}  // namespace
}  // namespace crtest
