// The race scene's circuit 1 (four barriers rising out of the racing lane): the autopilot with each of the
// player's vehicles, and the four opponents around it, never run over a barrier that stands higher than the car
// clears (the hover car floats over a half-raised one, a bike does not), and the player's vehicle never stops
// for one: on that road it can time them or go round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/ai/autopilot.h"
#include "engine/ai/road_hazard.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/state/global_vars.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

constexpr float kFrame = 1.f / 60;
constexpr float kSettled = 8;      // seconds from the scene's start: the lights and the first bends are behind
constexpr float kApproach = 40;    // metres before a barrier where the player's speed is watched
constexpr float kSlowest = 5;      // m/s it may drop to there (it eases off for some)

struct Racer {
  const cr::GameObject* car;
  const cr::Pilot* pilot;
  std::string name;
};

class AutopilotAtTheBarriers : public testing::TestWithParam<int> {};

TEST_P(AutopilotAtTheBarriers, NoRacerRunsOverARaisedBarrierAndThePlayerNeverStopsForOne) {
  GameWorld world({CR_BUILD_ASSETS});
  world.rt().random.Seed(1);
  GlobalVars::circuito = 1;
  GlobalVars::buggyElegido = GetParam();
  ASSERT_EQ(world.Load("Level1"), "");
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  autopilot->SetOn(true);

  std::vector<const cr::RoadHazard*> barriers;
  world.scene().Service<cr::RoadHazards>().Gather({0, 0, 0}, 1e6f, barriers);
  ASSERT_EQ(barriers.size(), 4u) << "circuit 1's four barriers";
  std::vector<Racer> racers;
  world.scene().ForEachObject([&](cr::GameObject& o) {
    if (const auto* d = o.GetComponent<cr::WaypointDriver>(); d && o.activeInHierarchy())
      racers.push_back({&o, &d->pilot(), o.name});
  });
  ASSERT_EQ(racers.size(), 4u);

  int passes = 0, raisedPasses = 0;
  float slowest = 1e9f;
  std::string faults;  // the first few
  int faultCount = 0;
  for (float t = 0; t < 200 && autopilot->status().laps < 1; t += kFrame) {
    world.rt().Frame(kFrame);
    const cr::GameObject* player = world.scene().FindWithTag("Player");
    if (!player) continue;
    std::vector<Racer> all = racers;
    all.push_back({player, &autopilot->pilot(), "the player's " + player->name});
    const double now = world.rt().time.time;
    for (const cr::RoadHazard* b : barriers) {
      const cr::RoadHazard::Footprint f = b->footprint();
      const cr::Vector3 along = glm::normalize(glm::cross(cr::Vec3::up, f.across));
      for (const Racer& r : all) {
        const cr::Vector3 d = r.car->transform().position() - f.centre;
        // Its middle over the barrier's slot.
        if (std::fabs(glm::dot(d, f.across)) > f.halfWidth || std::fabs(glm::dot(d, along)) > f.halfDepth + 0.3f ||
            std::fabs(d.y) > 3)
          continue;
        ++passes;
        const float height = b->HeightAt(now), clearance = r.pilot->tuning().clearance;
        if (height > 0.2f) ++raisedPasses;
        if (height >= clearance && ++faultCount <= 3)
          faults += r.name + " over a barrier " + std::to_string(height) + " m up (it clears " +
                    std::to_string(clearance) + ") at " + std::to_string(now) + " s\n";
      }
      // The player's speed on its way to a barrier.
      const cr::Vector3 d = f.centre - player->transform().position();
      const cr::Rigidbody* body = player->GetComponentInChildren<cr::Rigidbody>();
      if (now > kSettled && body && glm::length(d) < kApproach && glm::dot(d, body->velocity()) > 0)
        slowest = std::min(slowest, glm::length(body->velocity()));
    }
  }
  EXPECT_GE(autopilot->status().laps, 1);
  EXPECT_EQ(faultCount, 0) << faults;
  EXPECT_GE(slowest, kSlowest) << "the player's vehicle nearly stopped on its way to a barrier";
  EXPECT_GT(passes, 0);
  std::printf("vehicle %d: %d frames over a barrier slot (%d with it raised over 0.2 m), slowest before one %.1f m/s\n",
              GetParam(), passes, raisedPasses, slowest);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build races twenty times slower: the hover car and the quickest bike; the release build all five.
INSTANTIATE_TEST_SUITE_P(EachVehicle, AutopilotAtTheBarriers, testing::Values(0, 4));
#else
INSTANTIATE_TEST_SUITE_P(EachVehicle, AutopilotAtTheBarriers, testing::Range(0, 5));
#endif

}  // namespace
}  // namespace crtest
