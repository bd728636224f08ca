// A road trap's block stops every player vehicle that drives into it, standing or running ahead of the car:
// none passes through it or rides over it (the hover car's hull floats above a low one). And the block is drawn
// as the box it collides with: solid from the road up, no gap a car could be stopped by unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/procedural/procedural_mesh.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "game/track/carretera_tramp.h"
#include "game/vehicle/game_controller.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

struct Crash {
  int vehicle;  // 0 the hover car, 1-4 the bikes
  int level;    // both upgrades
  float speed;  // of the trap, m/s
};
void PrintTo(const Crash& c, std::ostream* os) {
  *os << "vehicle " << c.vehicle << " level " << c.level << " trap at " << c.speed << " m/s";
}

class TrapBlockTest : public ::testing::TestWithParam<Crash> {};

// The scene: flat ground, the player vehicles at the origin facing +z, a trap section whose runs go toward +z
// from 40 m ahead (its triggers out of the way: the test starts the trap).
TEST_P(TrapBlockTest, ACarDrivenIntoATrapNeitherPassesThroughNorRidesOverIt) {
  const Crash c = GetParam();
  GameWorld world({TrackFixtures()});
  GlobalVars::buggyElegido = c.vehicle;
  world.rt().prefs().SetInt(keys::VehicleAccelKey(c.vehicle), c.level);
  world.rt().prefs().SetInt(keys::VehicleSpeedKey(c.vehicle), c.level);
  ASSERT_EQ(world.Load("scenes/trap_block.json"), "");
  cr::GameObject& car = *world.Object("gamecontroller").GetComponent<GameController>()->chosen();
  CarreteraTramp& section = *world.Object("Traps").GetComponent<CarreteraTramp>();
  section.speed = c.speed;
  section.instanciarTrampa();
  ASSERT_NE(section.trap(1), nullptr);
  // Whichever lane came up, the section moves across so that the trap's block is dead ahead of the car.
  cr::GameObject& block = *section.trap(1)->children().at(0);
  section.transform().SetPosition(section.transform().position() - Vector3(block.transform().position().x, 0, 0));
  const cr::BoxCollider& box = *block.GetComponent<cr::BoxCollider>();
  const float halfDepth = box.size().z / 2, top = box.size().y;  // the block stands turned: its z runs along the road

  world.Seconds(0.5);
  const float rideY = car.transform().position().y;
  world.rt().input.SetAxisOverride("Vertical", 1);
  float closest = 1e9f, highest = -1e9f;
  // 12 s: a level-0 bike catches a running trap; the trap is 96 m on, short of its end line.
  for (int i = 0; i < 12 / 0.02; ++i) {
    world.Steps(1);
    ASSERT_EQ(&block, section.trap(1)->children().at(0).get());
    const Vector3 p = car.transform().position(), b = block.transform().position();
    closest = std::min(closest, b.z - halfDepth - p.z);
    highest = std::max(highest, p.y);
    ASSERT_LT(p.z, b.z - halfDepth) << "frame " << i << ": the car's centre is past the block's face";
  }
  EXPECT_LT(closest, 3.f) << "the car never reached the block";
  EXPECT_LT(highest, std::max(rideY, 0.f) + 0.4f) << "the car climbed the block (top at " << top << " m)";
  EXPECT_NEAR(car.transform().position().x, 0, 1.f) << "the car was thrown aside";
}

std::vector<Crash> Crashes() {
  std::vector<Crash> all;
  for (int vehicle = 0; vehicle < 5; ++vehicle)
    for (int level : {0, 5})
      for (float speed : {0.01f, 8.f}) all.push_back({vehicle, level, speed});
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, TrapBlockTest, ::testing::ValuesIn(Crashes()),
                         [](const ::testing::TestParamInfo<Crash>& p) {
                           return "vehicle" + std::to_string(p.param.vehicle) + "_level" +
                                  std::to_string(p.param.level) + (p.param.speed < 1 ? "_standing" : "_running");
                         });

// Möller-Trumbore: the distance along the ray to the triangle, or -1.
float RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-9f) return -1;
  const Vector3 s = o - a;
  const float u = glm::dot(s, p) / det;
  if (u < 0 || u > 1) return -1;
  const Vector3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) / det;
  if (v < 0 || u + v > 1) return -1;
  return glm::dot(e2, q) / det;
}

float RayMesh(const cr::Mesh& m, const Vector3& o, const Vector3& d) {
  float best = -1;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const float t = RayTriangle(o, d, m.positions[m.indices[i]], m.positions[m.indices[i + 1]],
                                m.positions[m.indices[i + 2]]);
    if (t >= 0 && (best < 0 || t < best)) best = t;
  }
  return best;
}

TEST(TrapBlockLook, EachTemplatesBlockIsDrawnAsTheBoxItCollidesWith) {
  GameWorld world;
  ASSERT_EQ(LoadSceneText(world, R"({"objects": [{"prefab": "TrapSection", "name": "Traps"}]})", "scenes/t.json"), "");
  for (const char* tmpl : {"Traps/TrapLeft/Block", "Traps/TrapRight/Block"}) {
    SCOPED_TRACE(tmpl);
    cr::GameObject& block = world.Object(tmpl);
    const cr::BoxCollider& box = *block.GetComponent<cr::BoxCollider>();
    auto* look = block.GetComponent<cr::ProceduralMesh>();
    ASSERT_NE(look, nullptr);
    std::string error;
    const cr::MeshPtr built = look->Build(error);  // the templates wait switched off, unbuilt
    ASSERT_TRUE(built) << error;
    const cr::Mesh& mesh = *built;
    const Vector3 lo = box.center() - box.size() / 2.f, hi = box.center() + box.size() / 2.f;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.BoundsMin()[axis], lo[axis], 0.01f) << "axis " << axis;
      EXPECT_NEAR(mesh.BoundsMax()[axis], hi[axis], 0.01f) << "axis " << axis;
    }
    // Looking at either face a car meets (the block's z runs along the road), from the road up: every ray
    // meets the drawn block at the collider's face, none passes under a beam or between posts.
    for (float side : {-1.f, 1.f})
      for (float y = lo.y + 0.02f; y < hi.y; y += 0.1f)
        for (float x = lo.x + 0.05f; x < hi.x; x += 0.2f) {
          const Vector3 from(x, y, side * (hi.z + 1));
          const float t = RayMesh(mesh, from, {0, 0, -side});
          ASSERT_GE(t, 0) << "nothing drawn at x " << x << ", y " << y;
          EXPECT_NEAR(t, 1, 0.01f) << "x " << x << ", y " << y;
        }
  }
}

}  // namespace
}  // namespace crtest
