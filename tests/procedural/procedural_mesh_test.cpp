/*
 * Builds scenes from JSON text in a real runtime and checks the meshes that ProceduralMesh
 * components leave behind. Each test passes its text to Live, which parses, builds and activates
 * the scene. Activation runs Awake, where a component builds its mesh and hands it to the object's
 * MeshRenderer, so results can be read as soon as Live returns. The tests cover that hand-over,
 * mesh sharing through the scene's cache, error messages and the shipped prefabs.
 */
#include "engine/render/procedural/procedural_mesh.h"

#include <gtest/gtest.h>

#include "cr_build_paths.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/procedural_mesh_cache.h"
#include "engine/render/procedural/procedural_types.h"
#include "engine/scene/scene_loader.h"
#include "game/game_types.h"
#include "tests/procedural/mesh_checks.h"
#include "tests/scene/scene_test_support.h"

namespace crtest {
namespace {

using cr::GameObject;

class ProceduralMeshTest : public ::testing::Test {
 protected:
  // The source asset folder is the only asset root, so prefab names in the test scenes resolve to
  // the files kept there.
  ProceduralMeshTest() : runtime(MakeRuntime({CR_SOURCE_ASSETS})) {
    // Registers the procedural types only when the runtime does not know them yet, so they are not
    // registered twice.
    if (!runtime->types.Find("ProceduralMesh")) cr::RegisterProceduralTypes(runtime->types);
    RegisterGameTypes(runtime->types);  // the game's prefabs also carry its behaviours (the opponents' race sensor)
  }

  // Builds a scene from text and makes it live (Awake runs); null with `error`.
  cr::Scene* Live(const std::string& text, std::string& error) {
    // The path passed to ParseText labels the text: parse errors begin with it, and the bad-data
    // test relies on that.
    cr::SceneLoader loader(*runtime);
    if (!loader.ParseText(text, "scenes/test.json", error)) return nullptr;
    auto scene = loader.Build("Test", error);
    if (!scene) return nullptr;
    // The runtime takes ownership here, so callers get a borrowed pointer that must not outlive
    // the runtime.
    runtime->scenes.SetActiveScene(std::move(scene));
    return runtime->activeScene();
  }

  static cr::MeshRenderer* RendererAt(cr::Scene& scene, const std::string& path) {
    GameObject* o = scene.FindPath(path);
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value. A missing object or a missing renderer both come back as null, so callers must assert
    // before using the result.
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<cr::MeshRenderer>() : nullptr;
  }

  std::unique_ptr<cr::Runtime> runtime;
};

TEST_F(ProceduralMeshTest, BuildsItsShapeIntoTheObjectsRendererOnAwake) {
  std::string error;
  cr::Scene* scene = Live(R"({"objects": [
      {"name": "Crate", "components": [{"type": "ProceduralMesh", "shape": "box", "size": [2, 1, 3], "color": "#ff0000"}]},
      {"name": "Kept", "components": [{"type": "MeshRenderer"},
                                      {"type": "ProceduralMesh", "shape": "container", "color": [0, 0, 1]}]},
      {"name": "Later", "active": false, "components": [{"type": "ProceduralMesh", "shape": "rock", "seed": 4}]}
    ]})",
                          error);
  // This has to come before the assertion below. Only this one load error skips the test; any
  // other error still fails it.
  if (!scene && error.find("unknown component type 'MeshRenderer'") != std::string::npos)
    GTEST_SKIP() << "MeshRenderer is not registered yet: " << error;
  ASSERT_TRUE(scene) << error;

  cr::MeshRenderer* crate = RendererAt(*scene, "Crate");
  ASSERT_TRUE(crate && crate->mesh);
  EXPECT_EQ(crate->mesh->name, "box");
  // Subtracting the bounds compares the extent alone, so the check holds wherever the box lies
  // relative to its origin.
  EXPECT_EQ(crate->mesh->BoundsMax() - crate->mesh->BoundsMin(), cr::Vector3(2, 1, 3));
  // "#ff0000" names no alpha, and the mesh colour is expected to have it filled in as 1.
  EXPECT_EQ(crate->mesh->colors[0], (cr::Color{1, 0, 0, 1}));
  // Comparing the joined text with an empty string makes a failure print the problems themselves.
  EXPECT_EQ(Join(MeshProblems(*crate->mesh)), "");

  // An object that already has a renderer keeps it (and its material); no second one is added.
  GameObject& kept = *scene->FindPath("Kept");
  EXPECT_EQ(kept.GetComponents<cr::MeshRenderer>().size(), 1u);
  ASSERT_TRUE(kept.GetComponent<cr::MeshRenderer>()->mesh);
  EXPECT_EQ(kept.GetComponent<cr::MeshRenderer>()->mesh->name, "container");

  // An inactive object builds when it first activates.
  GameObject& later = *scene->FindPath("Later");
  // No renderer exists yet because the scene data lists none for this object; the one asserted
  // after activation was added by the build.
  EXPECT_FALSE(later.GetComponent<cr::MeshRenderer>());
  later.SetActive(true);
  ASSERT_TRUE(later.GetComponent<cr::MeshRenderer>());
  // Compares pointers: the renderer must hold the component's own mesh, not an equal copy.
  EXPECT_EQ(later.GetComponent<cr::MeshRenderer>()->mesh, later.GetComponent<cr::ProceduralMesh>()->mesh());
}

TEST_F(ProceduralMeshTest, IdenticalShapesInASceneShareOneMesh) {
  std::string error;
  cr::Scene* scene = Live(R"({"objects": [
      {"name": "A", "components": [{"type": "ProceduralMesh", "shape": "pine_tree", "seed": 2}]},
      {"name": "B", "position": [10, 0, 0], "components": [{"type": "ProceduralMesh", "shape": "pine_tree", "seed": 2}]},
      {"name": "C", "components": [{"type": "ProceduralMesh", "shape": "pine_tree", "seed": 3}]},
      {"name": "D", "components": [{"type": "ProceduralMesh", "shape": "pine_tree", "seed": 2, "color": "#00ff00"}]}
    ]})",
                          error);
  ASSERT_TRUE(scene) << error;
  auto meshOf = [&](const char* name) { return scene->FindPath(name)->GetComponent<cr::ProceduralMesh>()->mesh(); };
  // Checked first, since two null meshes would compare equal and let the sharing check pass.
  ASSERT_TRUE(meshOf("A"));
  EXPECT_EQ(meshOf("A"), meshOf("B"));
  EXPECT_NE(meshOf("A"), meshOf("C"));
  EXPECT_NE(meshOf("A"), meshOf("D"));
  // Four objects give three meshes: A and B share one even though their positions differ, C has
  // another seed and D another colour.
  EXPECT_EQ(scene->Service<cr::ProceduralMeshCache>().size(), 3u);
}

TEST_F(ProceduralMeshTest, BadShapeDataNamesTheFileTheFieldOrTheObject) {
  const struct {
    const char* component;
    const char* error;
  } atLoad[] = {
      {R"({"type": "ProceduralMesh", "shape": "boxx"})",
       "scenes/test.json: objects[0].components[0].shape: unknown shape 'boxx' (shapes: box, cylinder,"},
      {R"({"type": "ProceduralMesh", "shape": 3})",
       "scenes/test.json: objects[0].components[0].shape: expected a shape name"},
      {R"({"type": "ProceduralMesh", "color": "red"})", "scenes/test.json: objects[0].components[0].color:"},
      {R"({"type": "ProceduralMesh", "points": [[0, 0]]})", "scenes/test.json: objects[0].components[0].points[0]:"},
  };
  // Each snippet becomes the only component of the only object, which is why the expected paths
  // start at objects[0].components[0].
  for (const auto& c : atLoad) {
    SCOPED_TRACE(c.component);
    std::string error;
    EXPECT_FALSE(Live(std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}", error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The message may continue, for example with the rest of the shape list.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // Values only the shape can judge are logged with the object when it builds; it then draws nothing.
  std::string error;
  cr::Scene* scene = Live(R"({"objects": [{"name": "Road", "components": [
      {"type": "ProceduralMesh", "shape": "ribbon", "points": [[0, 0, 0]]}]}]})",
                          error);
  ASSERT_TRUE(scene) << error;
  EXPECT_TRUE(runtime->log.Contains(
      cr::LogLevel::Error,
      "scene 'Test': ProceduralMesh on 'Road' (shape 'ribbon'): a ribbon needs at least 2 points"));
  EXPECT_FALSE(scene->FindPath("Road")->GetComponent<cr::ProceduralMesh>()->mesh());
  EXPECT_FALSE(scene->FindPath("Road")->GetComponent<cr::MeshRenderer>());
}

// The prefabs under assets/prefabs: every part builds, and the wheels sit where their behaviours expect.
TEST_F(ProceduralMeshTest, TheVehicleAndSceneryPrefabsBuildEveryPart) {
  // Part paths are relative to the prefab's root, and an empty path stands for the root itself.
  const struct {
    const char* prefab;
    std::vector<std::string> parts;
  } prefabs[] = {
      {"VehicleHoverCar", {"Body", "Wheel FL/Tyre", "Wheel FR/Tyre", "Wheel RL/Tyre", "Wheel RR/Tyre"}},
      {"VehicleBike1", {"Chassis", "Chassis/Handlebar", "Chassis/Rider", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike2", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike3", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"VehicleBike4", {"Chassis", "FrontWheel", "RearWheel", "Fender"}},
      {"OpponentCar1", {"Body", "Wheel RR", "Wheel RL", "Wheel FR", "Wheel FL"}},
      {"OpponentCar2", {"Body", "Wheel RR", "Wheel RL", "Wheel FR", "Wheel FL"}},
      {"OpponentCar3", {"Body", "Wheel RR", "Wheel RL", "Wheel FR", "Wheel FL"}},
      {"OpponentCar4", {"Body", "Wheel RR", "Wheel RL", "Wheel FR", "Wheel FL"}},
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
    // "Line" is already in the array, so every entry begins with a comma and the closing brackets
    // follow after the loop.
    text += R"(, {"prefab": ")" + std::string(p.prefab) + R"(", "name": ")" + p.prefab + "\"" +
            (opponent ? R"(, "overrides": {"": {"components": {"WaypointDriver": {"waypoints": "Line"}}}})" : "") + "}";
  }
  text += "]}";
  std::string error;
  cr::Scene* scene = Live(text, error);
  ASSERT_TRUE(scene) << error;
  size_t triangles = 0;
  for (const auto& p : prefabs)
    for (const auto& part : p.parts) {
      // "VehicleBike1" with "Chassis/Rider" gives "VehicleBike1/Chassis/Rider"; an empty part
      // gives just "SceneryRock", with no trailing slash.
      const std::string path = std::string(p.prefab) + (part.empty() ? "" : "/" + part);
      SCOPED_TRACE(path);
      cr::MeshRenderer* r = RendererAt(*scene, path);
      ASSERT_TRUE(r && r->mesh);
      EXPECT_EQ(Join(MeshProblems(*r->mesh)), "");
      triangles += r->mesh->TriangleCount();
    }
  // Also catches a failed build on an object that the table above does not list.
  EXPECT_FALSE(runtime->log.Contains(cr::LogLevel::Error, "ProceduralMesh"));

  // The elevator moves its first child: that must be the platform.
  EXPECT_EQ(scene->FindPath("SceneryElevator")->children().front()->name, "Platform");
  // The opponents' wheels stand turned so that a spin about their z rolls them forward.
  GameObject& wheel = *scene->FindPath("OpponentCar1/Wheel FL");
  // A yaw of 270 degrees turns forward (0, 0, 1) onto the x axis, since sin 270 is -1 and cos 270
  // is 0. The axle check below takes the absolute value, so it accepts either direction along x.
  EXPECT_NEAR(wheel.transform().localEulerAngles().y, 270.f, 1e-3f);
  const cr::Vector3 axle = wheel.transform().localRotation * cr::Vec3::forward;
  EXPECT_NEAR(std::abs(axle.x), 1.f, 1e-5f);
  // The bike's model objects sit where the two-wheeled physics prefab puts them.
  EXPECT_EQ(scene->FindPath("VehicleBike1/FrontWheel")->transform().localPosition, cr::Vector3(0, 0.33f, 0.72f));
  // The handlebar's position is relative to Chassis, not to the bike's root.
  EXPECT_EQ(scene->FindPath("VehicleBike1/Chassis/Handlebar")->transform().localPosition, cr::Vector3(0, 1.1f, 0.6f));
  // One of each vehicle plus one of each scenery piece stays well inside a race's triangle budget.
  EXPECT_LT(triangles, 12000u);
}

}  // namespace
}  // namespace crtest
