// A run that shows no frame (headless) leaves out what only the picture needs: the wheel models' poses, the
// chase camera, the circuit's drawn meshes. It must race exactly as a drawn run does: the same seed, the same
// bodies to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ai/autopilot.h"
#include "engine/ai/car_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

struct Pose {
  cr::Vector3 position;
  cr::Quaternion rotation;
};

struct Race {
  std::vector<Pose> bodies;      // every rigidbody, in scene order
  std::vector<Pose> models;      // the racing cars' wheel models
  Pose camera{};                 // the player's chase camera
  float travelled = 0;           // the autopilot's distance
  size_t roadTriangles = 0;      // what the road collides with
  size_t roadDrawnVertices = 0;  // what the road draws
  bool sceneryDrawn = false;
};

Pose PoseOf(const cr::Transform& t) { return {t.position(), t.rotation()}; }

Race RaceFor(bool drawsFrames, int vehicle, float seconds) {
  GameWorld world({CR_BUILD_ASSETS});
  world.rt().presentation.drawsFrames = drawsFrames;
  world.rt().random.Seed(11);
  GlobalVars::buggyElegido = vehicle;
  EXPECT_EQ(world.Load("Level1"), "");
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  autopilot->SetOn(true);
  for (float t = 0; t < seconds; t += 1.f / 60) world.rt().Frame(1.0 / 60);

  Race race;
  world.scene().ForEachObject([&](cr::GameObject& o) {
    if (o.GetComponent<cr::Rigidbody>()) race.bodies.push_back(PoseOf(o.transform()));
    if (auto* car = o.GetComponent<cr::CarController>(); car && o.activeInHierarchy())
      for (const auto* model : {&car->modelFrontLeft, &car->modelFrontRight, &car->modelRearLeft, &car->modelRearRight})
        if (const cr::Transform* m = model->Get()) race.models.push_back(PoseOf(*m));
    if (o.activeInHierarchy() && o.name == "ChaseCam" && o.GetComponent<cr::Camera>())
      race.camera = PoseOf(o.transform());
  });
  race.travelled = autopilot->status().travelled;
  cr::GameObject& road = world.Object("Circuit0/road");
  std::vector<cr::Vector3> positions;
  std::vector<uint32_t> indices;
  road.GetComponent<cr::MeshCollider>()->Triangles(positions, indices);
  race.roadTriangles = indices.size() / 3;
  if (const auto& mesh = road.GetComponent<cr::MeshRenderer>()->mesh) race.roadDrawnVertices = mesh->positions.size();
  if (const auto& mesh = world.Object("Circuit0/Scenery").GetComponent<cr::MeshRenderer>()->mesh)
    race.sceneryDrawn = !mesh->positions.empty();
  return race;
}

bool Same(const Pose& a, const Pose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

int Differing(const std::vector<Pose>& a, const std::vector<Pose>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += !Same(a[i], b[i]);
  return n;
}

// The player on the hover car and on the bike (each with the chase camera); the opponents have wheel models.
class DrawnOrNot : public testing::TestWithParam<int> {};

TEST_P(DrawnOrNot, RacesTheSameAndLeavesOutOnlyThePicture) {
  const Race drawn = RaceFor(true, GetParam(), 12);
  const Race headless = RaceFor(false, GetParam(), 12);

  ASSERT_EQ(drawn.bodies.size(), headless.bodies.size());
  ASSERT_GE(drawn.bodies.size(), 5u) << "the player and four opponents";
  EXPECT_EQ(Differing(drawn.bodies, headless.bodies), 0) << "a body moved differently when nothing was drawn";
  EXPECT_EQ(drawn.travelled, headless.travelled);
  EXPECT_GT(drawn.travelled, 50.f) << "the race got going";

  // The road collides with the same triangles; only the drawn run has its look.
  EXPECT_EQ(drawn.roadTriangles, headless.roadTriangles);
  EXPECT_GT(headless.roadTriangles, 0u);
  EXPECT_GT(drawn.roadDrawnVertices, 0u);
  EXPECT_EQ(headless.roadDrawnVertices, 0u);
  EXPECT_TRUE(drawn.sceneryDrawn);
  EXPECT_FALSE(headless.sceneryDrawn);

  // Wheel models follow their wheels only when someone looks; so does the camera.
  ASSERT_EQ(drawn.models.size(), headless.models.size());
  ASSERT_EQ(drawn.models.size(), 16u) << "four opponents' wheels";
  EXPECT_EQ(Differing(drawn.models, headless.models), static_cast<int>(drawn.models.size()));
  EXPECT_FALSE(Same(drawn.camera, headless.camera));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, DrawnOrNot, testing::Values(0, 1), [](const testing::TestParamInfo<int>& p) {
  return std::string(p.param == 0 ? "HoverCar" : "Bike");
});

}  // namespace
}  // namespace crtest
