// A component reaches its services through its scene's context: the runtime's own, and a replaced device at
// once; a service nobody provided is a wiring fault with its name, not a null to crash on later.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

struct ContextTest : ::testing::Test {
  std::unique_ptr<cr::Runtime> runtime = MakeRuntime({});
  cr::Scene scene{runtime->context, "T"};
  Marker& marker = scene.CreateObject("A").AddComponent<Marker>();
};

TEST_F(ContextTest, ComponentsReachTheServicesTheRuntimeProvides) {
  const cr::SceneContext& context = marker.context();
  EXPECT_EQ(&context.log, &runtime->log);
  EXPECT_EQ(&context.time, &runtime->time);
  EXPECT_EQ(&context.assets, &runtime->assets);
  EXPECT_EQ(&context.Get<cr::Input>(), &runtime->input);
  EXPECT_EQ(&context.Get<cr::AudioSystem>(), &runtime->audio);
  EXPECT_EQ(&context.Get<cr::SceneManager>(), &runtime->scenes);
  EXPECT_EQ(&context.Get<cr::procedural::ShapeCatalogue>(), &runtime->shapes);
  EXPECT_EQ(&context.Get<cr::GameServices>(), &runtime->services);
  EXPECT_EQ(&context.Get<cr::DeviceServices>(), &runtime->device());
}

TEST_F(ContextTest, AReplacedDeviceIsTheOneComponentsSee) {
  auto device = std::make_unique<cr::RecordingDevice>();
  cr::DeviceServices* replaced = device.get();
  runtime->SetDevice(std::move(device));
  EXPECT_EQ(&marker.context().Get<cr::DeviceServices>(), replaced);
}

TEST_F(ContextTest, AServiceNeverProvidedIsAWiringFaultByName) {
  cr::SceneContext bare(runtime->log, runtime->time, runtime->random, runtime->types, runtime->assets,
                        runtime->project);
  EXPECT_EQ(bare.Find<cr::Input>(), nullptr);
  try {
    bare.Get<cr::Input>();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Input"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace crtest
