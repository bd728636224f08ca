// The render components from scene files, which camera draws, and the audio listener that follows it.
#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"

namespace {

// Scenes are built from JSON text alone, so the runtime needs no asset roots. Tests that expect a
// failure use Build and read the error; the others use Live, which makes the scene the runtime's
// active one.
class RenderWorldTest : public ::testing::Test {
 protected:
  // Parsing and building both report through `error`, and a text that doesn't parse gives null
  // before anything is built. The path is only a label here, which the error tests look for in the
  // message.
  std::unique_ptr<cr::Scene> Build(const std::string& json, std::string& error) {
    cr::SceneLoader loader(runtime.context);
    if (!loader.ParseText(json, "scenes/render.json", error)) return nullptr;
    return loader.Build("Render", error);
  }
  // The scene has to be the active one for runtime.Frame to update it. The check is an EXPECT
  // because gtest's ASSERT macros can't be used in a function that returns a value.
  cr::Scene& Live(const std::string& json) {
    std::string error;
    auto scene = Build(json, error);
    EXPECT_TRUE(scene) << error;
    runtime.scenes.SetActiveScene(std::move(scene));
    return *runtime.activeScene();
  }
  cr::Runtime runtime{cr::RuntimeConfig{.assetRoots = {}, .seed = 1, .echoLog = false}};
};

// The disabled camera has the greatest depth, 9, so choosing by depth without regard to the
// enabled flag would show up at once. Of the two that remain, Orbit at 2 beats Chase at 1.
const char* kCameras = R"({"objects": [
  {"name": "Chase", "position": [0, 2, -6], "components": [{"type": "Camera", "depth": 1, "fieldOfView": 70}]},
  {"name": "Orbit", "position": [5, 9, 5], "rotation": [0, 90, 0], "components": [{"type": "Camera", "depth": 2}]},
  {"name": "Off", "components": [{"type": "Camera", "depth": 9, "enabled": false}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.2, "ambientColor": "#404860"}]},
  {"name": "Air", "components": [{"type": "Environment", "fog": false, "fogEndDistance": 250, "skyColor": [0.1, 0.3, 0.8]}]},
  {"name": "Car", "components": [{"type": "BlobShadow", "radius": 2.5, "offset": [0, -0.4, 0]},
                                 {"type": "MeshRenderer", "material": {"baseColor": [1, 0, 0, 1], "unlit": true}}]}
]})";

TEST_F(RenderWorldTest, SceneFilesSetEveryRenderComponent) {
  cr::Scene& scene = Live(kCameras);
  auto& world = scene.Service<cr::RenderWorld>();
  EXPECT_EQ(world.cameras.items.size(), 2u);  // the disabled one never joined
  EXPECT_EQ(scene.FindPath("Chase")->GetComponent<cr::Camera>()->fieldOfView, 70);
  ASSERT_TRUE(world.MainLight());
  EXPECT_FLOAT_EQ(world.MainLight()->intensity, 1.2f);
  // The red byte of #404860 is 0x40, so the value is 64 / 255, about 0.251: hex colours are scaled
  // straight, with no gamma step.
  EXPECT_NEAR(world.MainLight()->ambientColor.r, 0x40 / 255.f, 1e-6f);
  ASSERT_TRUE(world.environment());
  EXPECT_FALSE(world.environment()->fog);
  EXPECT_EQ(world.environment()->fogEndDistance, 250);
  ASSERT_EQ(world.blobShadows.items.size(), 1u);
  // Car has no position of its own and sits at the origin, so the centre equals the offset.
  EXPECT_EQ(world.blobShadows.items[0]->Centre(), cr::Vector3(0, -0.4f, 0));
  ASSERT_EQ(world.renderers.items.size(), 1u);
  const cr::Material& m = world.renderers.items[0]->material;
  EXPECT_TRUE(m.unlit);
  EXPECT_EQ(m.baseColor, (cr::Color{1, 0, 0, 1}));
  // The scene text leaves emissive out; this is the default that must survive when other material
  // keys are read.
  EXPECT_EQ(m.emissive, (cr::Color{0, 0, 0, 1}));
  // The sun shines along its forward: pitched down, so the light travels downwards.
  EXPECT_LT(world.MainLight()->Direction().y, -0.5f);
}

// The drawing camera is worked out when asked for, while the listener's pose is brought up to date
// by a frame. That is why a Frame call comes before each look at the ears but not before
// DrawingCamera.
TEST_F(RenderWorldTest, HighestDepthDrawsAndTheListenerFollowsIt) {
  cr::Scene& scene = Live(kCameras);
  auto& world = scene.Service<cr::RenderWorld>();
  EXPECT_EQ(&world.DrawingCamera()->gameObject(), scene.FindPath("Orbit"));

  runtime.Frame(1.0 / 60);
  const cr::AudioListenerPose& ears = runtime.audio.listener();
  EXPECT_EQ(ears.position, cr::Vector3(5, 9, 5));
  EXPECT_NEAR(ears.forward.x, 1, 1e-5f);  // turned 90 degrees right: looking along +x
  EXPECT_NEAR(ears.up.y, 1, 1e-5f);

  // Switching the top camera off hands the view (and the ears) to the next.
  scene.FindPath("Orbit")->GetComponent<cr::Camera>()->SetEnabled(false);
  EXPECT_EQ(&world.DrawingCamera()->gameObject(), scene.FindPath("Chase"));
  // The listener still holds Orbit's pose until this frame runs.
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(runtime.audio.listener().position, cr::Vector3(0, 2, -6));
  // This switches off the whole object, where the step before disabled just the component; both
  // must take a camera out of the choice. With Off disabled from the start no camera is left, and
  // the answer is null.
  scene.FindPath("Chase")->SetActive(false);
  EXPECT_EQ(world.DrawingCamera(), nullptr);
}

// A bad material must fail the whole build, and the message must lead to both the scene file and
// the offending key. The cases cover a wrong value type, an unknown key, a number where a bool
// belongs and a material that isn't an object.
TEST_F(RenderWorldTest, BadMaterialNamesTheFileAndTheKey) {
  struct Case {
    const char* material;
    const char* want;
  };
  const Case cases[] = {
      {R"({"baseColor": "red"})", "material: baseColor:"},
      {R"({"shiny": true})", "unknown material key 'shiny'"},
      {R"({"unlit": 1})", "material: unlit:"},
      {R"([1, 0, 0])", "expected a material object"},
  };
  for (const Case& c : cases) {
    // The material is spliced in as raw JSON, so a case can be of any JSON type; the tail closes
    // the component, its list, the object, the object list and the root.
    std::string json =
        std::string(R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "material": )") +
        c.material + "}]}]}";
    std::string error;
    EXPECT_FALSE(Build(json, error)) << c.material;
    EXPECT_NE(error.find("scenes/render.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
  }
}

}  // namespace
