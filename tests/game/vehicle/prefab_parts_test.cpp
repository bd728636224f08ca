// The game's vehicle and scenery prefabs: every part builds a sound mesh, and the wheels and models sit where
// their behaviours expect them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/render/procedural/mesh_checks.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Builds a scene from text and makes it live (Awake runs); "" or the error.
std::string LoadText(GameWorld& world, const std::string& text) {
  cr::SceneLoader loader(world.rt());
  std::string error;
  if (!loader.ParseText(text, "scenes/test.json", error)) return error;
  auto scene = loader.Build("Test", error);
  if (scene) world.rt().scenes.SetActiveScene(std::move(scene));
  return error;
}

cr::MeshRenderer* RendererAt(cr::Scene& scene, const std::string& path) {
  cr::GameObject* o = scene.FindPath(path);
  EXPECT_TRUE(o) << path;
  return o ? o->GetComponent<cr::MeshRenderer>() : nullptr;
}

// The prefabs under assets/prefabs: every part builds, and the wheels sit where their behaviours expect.
TEST(GamePrefabs, TheVehicleAndSceneryPrefabsBuildEveryPart) {
  GameWorld world;
  const struct {
    const char* prefab;
    std::vector<std::string> parts;
  } prefabs[] = {
      {"VehicleHoverCar", {"Body", "Wheel FL/Tyre", "Wheel FR/Tyre", "Wheel RL/Tyre", "Wheel RR/Tyre"}},
      {"VehicleBike1", {"Chassis", "Chassis/Handlebar", "Chassis/Rider", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike2", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike3", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike4", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"OpponentCar1", {"Body", "Wheel RR/Tyre", "Wheel RL/Tyre", "Wheel FR/Tyre", "Wheel FL/Tyre"}},
      {"OpponentCar2", {"Body", "Wheel RR/Tyre", "Wheel RL/Tyre", "Wheel FR/Tyre", "Wheel FL/Tyre"}},
      {"OpponentCar3", {"Body", "Wheel RR/Tyre", "Wheel RL/Tyre", "Wheel FR/Tyre", "Wheel FL/Tyre"}},
      {"OpponentCar4", {"Body", "Wheel RR/Tyre", "Wheel RL/Tyre", "Wheel FR/Tyre", "Wheel FL/Tyre"}},
      {"SceneryPineTree", {""}},
      {"SceneryTree", {""}},
      {"SceneryRock", {""}},
      {"SceneryTube", {""}},
      {"SceneryStartArch", {""}},
      {"SceneryBarrier", {""}},
      {"SceneryBridge", {""}},
      {"SceneryRamp", {""}},
      {"SceneryContainer", {""}},
      {"SceneryTrafficCone", {""}},
      {"SceneryElevator", {"Platform", "Post FL", "Post RR"}},
  };
  // The opponents drive along a line of waypoints; each needs one to load.
  std::string text =
      R"({"objects": [{"name": "Line", "children": [{"name": "A", "position": [0, 0, 0]},
                                                    {"name": "B", "position": [20, 0, 0]},
                                                    {"name": "C", "position": [0, 0, 20]}]})";
  for (const auto& p : prefabs) {
    const bool opponent = std::string(p.prefab).starts_with("OpponentCar");
    text += R"(, {"prefab": ")" + std::string(p.prefab) + R"(", "name": ")" + p.prefab + "\"" +
            (opponent ? R"(, "overrides": {"": {"components": {"WaypointDriver": {"waypoints": "Line"}}}})" : "") + "}";
  }
  text += "]}";
  ASSERT_EQ(LoadText(world, text), "");
  cr::Scene* scene = &world.scene();
  size_t triangles = 0;
  for (const auto& p : prefabs)
    for (const auto& part : p.parts) {
      const std::string path = std::string(p.prefab) + (part.empty() ? "" : "/" + part);
      SCOPED_TRACE(path);
      cr::MeshRenderer* r = RendererAt(*scene, path);
      ASSERT_TRUE(r && r->mesh);
      EXPECT_EQ(Join(MeshProblems(*r->mesh)), "");
      triangles += r->mesh->TriangleCount();
    }
  EXPECT_FALSE(world.rt().log.Contains(cr::LogLevel::Error, "ProceduralMesh"));

  // The elevator moves its first child: that must be the platform.
  EXPECT_EQ(scene->FindPath("SceneryElevator")->children().front()->name, "Platform");
  // The opponents' wheels stand turned so that a spin about their z rolls them forward.
  cr::GameObject& wheel = *scene->FindPath("OpponentCar1/Wheel FL/Tyre");
  EXPECT_NEAR(wheel.transform().localEulerAngles().y, 270.f, 1e-3f);
  const cr::Vector3 axle = wheel.transform().localRotation() * cr::Vec3::forward;
  EXPECT_NEAR(std::abs(axle.x), 1.f, 1e-5f);
  // The bike's model objects sit where the two-wheeled physics prefab puts them.
  EXPECT_EQ(scene->FindPath("VehicleBike1/FrontWheel")->transform().localPosition(), cr::Vector3(0, 0.33f, 0.72f));
  EXPECT_EQ(scene->FindPath("VehicleBike1/Chassis/Handlebar")->transform().localPosition(), cr::Vector3(0, 1.1f, 0.6f));
  // One of each vehicle plus one of each scenery piece stays well inside a race's triangle budget (the
  // vehicles' rounded bodies and wheels, lamps and decals take most of it).
  EXPECT_LT(triangles, 20000u);
}

}  // namespace
}  // namespace crtest
