/*
 * Loads scenes from JSON text into a real runtime and looks at what their ProceduralMesh
 * components leave behind: the mesh on the object's renderer, the meshes shared through the
 * scene's cache, and the errors. Each test goes through Live, which parses, builds and then
 * activates the scene. Bad data can therefore surface at two points: as a load error that yields
 * no scene, or as a log entry once the scene is live.
 */
#include "engine/render/procedural/procedural_mesh.h"

#include <gtest/gtest.h>

#include "cr_build_paths.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/primitives.h"
#include "engine/render/procedural/procedural_mesh_cache.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/render/procedural/mesh_checks.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

using cr::GameObject;

class ProceduralMeshTest : public ::testing::Test {
 protected:
  // The model is added before a test loads its scene, because shape names are checked while the
  // text is parsed.
  ProceduralMeshTest() : runtime(MakeRuntime({CR_SOURCE_ASSETS})) {
    // A model of the kind a game adds to the runtime's catalogue.
    runtime->shapes.AddModel("barrel", "a barrel", [](const cr::procedural::ShapeParams& p) {
      const cr::Color c = p.color.value_or(cr::Color{0.5f, 0.3f, 0.1f, 1});
      return cr::procedural::Cylinder({1, 1.2f, 1}, 12, c, c, c);
    });
  }

  // Builds a scene from text and makes it live (Awake runs); null with `error`.
  cr::Scene* Live(const std::string& text, std::string& error) {
    cr::SceneLoader loader(runtime->context);
    if (!loader.ParseText(text, "scenes/test.json", error)) return nullptr;
    auto scene = loader.Build("Test", error);
    if (!scene) return nullptr;
    // The runtime owns the scene from here on, so callers get a plain pointer read back from it
    // and must not delete it.
    runtime->scenes.SetActiveScene(std::move(scene));
    return runtime->activeScene();
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing object
  // therefore gives a failure and null, and callers must test the result before using it.
  static cr::MeshRenderer* RendererAt(cr::Scene& scene, const std::string& path) {
    GameObject* o = scene.FindPath(path);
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
                                      {"type": "ProceduralMesh", "shape": "barrel", "color": [0, 0, 1]}]},
      {"name": "Later", "active": false, "components": [{"type": "ProceduralMesh", "shape": "sphere", "seed": 4}]}
    ]})",
                          error);
  ASSERT_TRUE(scene) << error;

  cr::MeshRenderer* crate = RendererAt(*scene, "Crate");
  ASSERT_TRUE(crate && crate->mesh);
  EXPECT_EQ(crate->mesh->name, "box");
  // Exact comparison works here: 2, 1 and 3 and their halves are all exact as floats.
  EXPECT_EQ(crate->mesh->BoundsMax() - crate->mesh->BoundsMin(), cr::Vector3(2, 1, 3));
  EXPECT_EQ(crate->mesh->colors[0], (cr::Color{1, 0, 0, 1}));
  EXPECT_EQ(Join(MeshProblems(*crate->mesh)), "");

  // An object that already has a renderer keeps it (and its material); no second one is added.
  GameObject& kept = *scene->FindPath("Kept");
  // "Kept" lists its MeshRenderer before the ProceduralMesh, so the component finds one already
  // there and must fill it.
  EXPECT_EQ(kept.GetComponents<cr::MeshRenderer>().size(), 1u);
  ASSERT_TRUE(kept.GetComponent<cr::MeshRenderer>()->mesh);
  EXPECT_EQ(kept.GetComponent<cr::MeshRenderer>()->mesh->name, "barrel");

  // An inactive object builds when it first activates.
  GameObject& later = *scene->FindPath("Later");
  // No renderer yet shows that the build waits for activation and is not done at load.
  EXPECT_FALSE(later.GetComponent<cr::MeshRenderer>());
  later.SetActive(true);
  ASSERT_TRUE(later.GetComponent<cr::MeshRenderer>());
  // Compared as pointers: the renderer draws the component's own mesh, not an equal copy.
  EXPECT_EQ(later.GetComponent<cr::MeshRenderer>()->mesh, later.GetComponent<cr::ProceduralMesh>()->mesh());
}

// Position plays no part in sharing, so A and B get one mesh. C differs only in its seed, and gets
// its own mesh although the barrel's builder never reads the seed. D differs in colour.
TEST_F(ProceduralMeshTest, IdenticalShapesInASceneShareOneMesh) {
  std::string error;
  cr::Scene* scene = Live(R"({"objects": [
      {"name": "A", "components": [{"type": "ProceduralMesh", "shape": "barrel", "seed": 2}]},
      {"name": "B", "position": [10, 0, 0], "components": [{"type": "ProceduralMesh", "shape": "barrel", "seed": 2}]},
      {"name": "C", "components": [{"type": "ProceduralMesh", "shape": "barrel", "seed": 3}]},
      {"name": "D", "components": [{"type": "ProceduralMesh", "shape": "barrel", "seed": 2, "color": "#00ff00"}]}
    ]})",
                          error);
  ASSERT_TRUE(scene) << error;
  auto meshOf = [&](const char* name) { return scene->FindPath(name)->GetComponent<cr::ProceduralMesh>()->mesh(); };
  // Checked first because two null meshes would also compare equal.
  ASSERT_TRUE(meshOf("A"));
  EXPECT_EQ(meshOf("A"), meshOf("B"));
  EXPECT_NE(meshOf("A"), meshOf("C"));
  EXPECT_NE(meshOf("A"), meshOf("D"));
  // Three entries for four objects: one for A and B, one each for C and D.
  EXPECT_EQ(scene->Service<cr::ProceduralMeshCache>().size(), 3u);
}

TEST_F(ProceduralMeshTest, BadShapeDataNamesTheFileTheFieldOrTheObject) {
  // Each row holds one component and the start of the message it must give. The path in the
  // message leads to the exact field, down to points[0] within a list.
  const struct {
    const char* component;
    const char* error;
  } atLoad[] = {
      {R"({"type": "ProceduralMesh", "shape": "boxx"})",
       "scenes/test.json: objects[0].components[0].shape: ProceduralMesh of 'Bad' field 'shape': unknown shape 'boxx' "
       "(shapes: box, cylinder, cone, wedge, sphere, tube, ribbon, terrain, barrel)"},
      {R"({"type": "ProceduralMesh", "shape": 3})",
       "scenes/test.json: objects[0].components[0].shape: expected a shape name"},
      {R"({"type": "ProceduralMesh", "color": "red"})", "scenes/test.json: objects[0].components[0].color:"},
      {R"({"type": "ProceduralMesh", "points": [[0, 0]]})", "scenes/test.json: objects[0].components[0].points[0]:"},
  };
  for (const auto& c : atLoad) {
    SCOPED_TRACE(c.component);
    std::string error;
    EXPECT_FALSE(Live(std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}", error));
    // rfind with position 0 returns 0 only when the message begins with the expected text, so rows
    // ending in a colon fix the path and leave the wording after it free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // Values only the shape can judge are logged with the object when it builds; it then draws nothing.
  std::string error;
  // A single point is valid JSON of the right type, so loading succeeds and the fault appears only
  // when the ribbon is built on Awake.
  cr::Scene* scene = Live(R"({"objects": [{"name": "Road", "components": [
      {"type": "ProceduralMesh", "shape": "ribbon", "points": [[0, 0, 0]]}]}]})",
                          error);
  ASSERT_TRUE(scene) << error;
  EXPECT_TRUE(runtime->log.Contains(
      cr::LogLevel::Error,
      "scene 'Test': ProceduralMesh on 'Road' (shape 'ribbon'): a ribbon needs at least 2 points"));
  EXPECT_FALSE(scene->FindPath("Road")->GetComponent<cr::ProceduralMesh>()->mesh());
  // A failed build must not leave an empty renderer on the object.
  EXPECT_FALSE(scene->FindPath("Road")->GetComponent<cr::MeshRenderer>());
}

}  // namespace
}  // namespace crtest
