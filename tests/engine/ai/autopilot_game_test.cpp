// The autopilot drives the player's vehicle on the small test circuit through the axes alone, for both kinds
// of vehicle; with no racing line in the scene it says so once and leaves the vehicle alone.
#include "engine/ai/autopilot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cr_build_paths.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

using Json = nlohmann::json;

// The test circuit with the given vehicle prefab on its start line, tagged "Player", instead of the opponent.
std::string CircuitWithPlayer(const std::string& prefab, bool withLine = true) {
  std::ifstream in(std::filesystem::path(CR_TEST_FIXTURES) / "ai" / "scenes" / "ai_circuit.json");
  Json scene = Json::parse(in);
  Json objects = Json::array();
  for (auto& o : scene["objects"])
    if (o.value("name", "") != "Opponent" && (withLine || o.value("name", "") != "Circuit")) objects.push_back(o);
  objects.push_back({{"prefab", prefab},
                     {"name", "Player"},
                     {"tag", "Player"},
                     {"position", {-24, 0.5, -20}},
                     {"rotation", {0, 90, 0}}});
  scene["objects"] = objects;
  return scene.dump();
}

std::string LoadText(GameWorld& world, const std::string& text) {
  cr::SceneLoader loader(world.rt().context);
  std::string error;
  if (!loader.ParseText(text, "scenes/autopilot.json", error)) return error;
  auto scene = loader.Build("Autopilot", error);
  if (scene) world.rt().scenes.SetActiveScene(std::move(scene));
  return error;
}

struct Case {
  const char* prefab;
  float seconds;  // a lap of the 245 m circuit well within this
};

// The vehicle's name, so the test's name does not carry the case's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.prefab; }

class AutopilotOnTestCircuit : public testing::TestWithParam<Case> {};

TEST_P(AutopilotOnTestCircuit, DrivesTheVehicleRoundALap) {
  GameWorld world;
  ASSERT_EQ(LoadText(world, CircuitWithPlayer(GetParam().prefab)), "");
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  autopilot->SetOn(true);
  float worstGap = 0;
  int frames = 0;
  for (; frames < static_cast<int>(GetParam().seconds * 60) && autopilot->status().laps < 1; ++frames) {
    world.rt().Frame(1.0 / 60);
    if (frames > 60) worstGap = std::max(worstGap, autopilot->status().gap);
  }
  const cr::Autopilot::Status s = autopilot->status();
  EXPECT_EQ(s.vehicle, "Player");
  EXPECT_EQ(s.line, "Circuit/Waypoints");
  EXPECT_GE(s.laps, 1) << "covered " << s.travelled << " of " << s.lineLength << " m";
  EXPECT_LT(worstGap, 5.f) << "kept to the 12 m wide track";
  std::printf("%s: a lap in %.1f s, at most %.1f m off the line\n", GetParam().prefab, frames / 60.f, worstGap);

  // Off: the axes fall back to rest at once.
  autopilot->SetOn(false);
  EXPECT_EQ(world.rt().input.GetAxis("Vertical"), 0.f);
  EXPECT_EQ(world.rt().input.GetAxis("Horizontal"), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AutopilotOnTestCircuit, testing::Values(Case{"Bike", 60}, Case{"HoverCar", 60}),
                         [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.prefab); });

TEST(Autopilot, WithoutARacingLineItLogsOnceAndLeavesTheVehicleAlone) {
  GameWorld world;
  ASSERT_EQ(LoadText(world, CircuitWithPlayer("Bike", false)), "");
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  autopilot->SetOn(true);
  world.Seconds(3);
  int warnings = 0;
  for (const auto& line : world.rt().log.Lines())
    if (line.text.find("autopilot: no active object named \"Waypoints\"") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(world.rt().input.GetAxis("Vertical"), 0.f);
  EXPECT_LT(glm::length(world.Object("Player").GetComponent<cr::Rigidbody>()->velocity()), 0.5f);
  EXPECT_EQ(autopilot->status().line, "");
}

}  // namespace
}  // namespace crtest
