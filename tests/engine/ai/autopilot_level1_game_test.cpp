// The autopilot on circuit 0 of the race scene as the game ships it: with every one of the five player
// vehicles and ten seeds of the runtime's random (which moves the opponents' skill and lanes, so each race
// runs differently), it finishes a lap among the four opponents and never leaves the road for more than a
// moment.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ai/autopilot.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

constexpr float kFrame = 1.f / 60;
constexpr float kLongestOffRoad = 1.0f;  // seconds in a row with something else than "road" under the vehicle

struct Case {
  int vehicle;
  int seed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "vehicle " << c.vehicle << " seed " << c.seed; }

class AutopilotOnCircuitZero : public testing::TestWithParam<Case> {};

TEST_P(AutopilotOnCircuitZero, FinishesALapOnTheRoad) {
  GameWorld world({CR_BUILD_ASSETS});
  world.rt().random.Seed(static_cast<uint64_t>(GetParam().seed));
  GlobalVars::buggyElegido = GetParam().vehicle;
  ASSERT_EQ(world.Load("Level1"), "");
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  autopilot->SetOn(true);
  cr::Physics& physics = world.scene().Service<cr::Physics>();
  const int ignore =
      (1 << world.rt().project.NameToLayer("Characters")) | (1 << world.rt().project.NameToLayer("Bike"));

  float seconds = 0, offRoad = 0, longestOffRoad = 0;
  std::string where;
  for (; seconds < 240 && autopilot->status().laps < 1; seconds += kFrame) {
    world.rt().Frame(kFrame);
    cr::GameObject* vehicle = world.scene().FindWithTag("Player");
    if (!vehicle) continue;
    const cr::Vector3 p = vehicle->transform().position() + cr::Vec3::up * 0.5f;
    auto hit = physics.Raycast(p, cr::Vec3::down, 6, ~ignore);
    if (hit && hit->collider->gameObject().name == "road") {
      offRoad = 0;
      continue;
    }
    offRoad += kFrame;
    if (offRoad > longestOffRoad) {
      longestOffRoad = offRoad;
      where = (hit ? "'" + hit->collider->gameObject().name + "'" : std::string("nothing")) + " below at " +
              std::to_string(static_cast<int>(autopilot->status().travelled)) + " m";
    }
  }
  const cr::Autopilot::Status s = autopilot->status();
  ASSERT_FALSE(s.vehicle.empty()) << "the autopilot found no vehicle tagged \"Player\"";
  EXPECT_EQ(s.line, "Circuit0/Waypoints");
  EXPECT_GE(s.laps, 1) << s.vehicle << " covered " << s.travelled << " of " << s.lineLength << " m in " << seconds
                       << " s";
  EXPECT_LE(longestOffRoad, kLongestOffRoad) << s.vehicle << ": " << where;
  std::printf("vehicle %d seed %d: %s lap in %.1f s, longest off the road %.2f s\n", GetParam().vehicle,
              GetParam().seed, s.vehicle.c_str(), seconds, longestOffRoad);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
#if defined(__SANITIZE_ADDRESS__)
  const int seeds = 1;  // the sanitizer build runs twenty times slower; the release build runs all ten
#else
  const int seeds = 10;
#endif
  for (int vehicle = 0; vehicle < 5; ++vehicle)
    for (int seed = 1; seed <= seeds; ++seed) cases.push_back({vehicle, seed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(VehiclesAndSeeds, AutopilotOnCircuitZero, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& c) {
                           return "Vehicle" + std::to_string(c.param.vehicle) + "Seed" + std::to_string(c.param.seed);
                         });

}  // namespace
}  // namespace crtest
