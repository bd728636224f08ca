// Circuit 0 in the race scene, driven headless: a simple steering loop follows the generated waypoints with
// the hover car, and the ray under the car finds the surface named "road" the whole way.
#include <gtest/gtest.h>

#include "cr_build_paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/road/circuit.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Steers toward the waypoint a little ahead by the same axes the player's keys feed.
struct WaypointSteer : cr::Component {
  cr::GameObject* waypoints = nullptr;
  cr::Circuit* circuit = nullptr;
  float cruise = 20;
  int steps = 0, offRoad = 0;
  float travelled = 0;
  cr::Vector3 last{0};
  std::string where;  // the first places with something else below

  void FixedUpdate() override {
    const cr::Vector3 p = transform().position();
    if (steps > 0) travelled += glm::length(p - last);
    last = p;
    ++steps;
    const auto& points = waypoints->children();
    size_t nearest = 0;
    float best = 1e30f;
    for (size_t i = 0; i < points.size(); ++i) {
      const float d = glm::length(points[i]->transform().position() - p);
      if (d < best) best = d, nearest = i;
    }
    const cr::Vector3 target = points[(nearest + 2) % points.size()]->transform().position();
    const cr::Vector3 f = transform().forward();
    const cr::Vector3 to = target - p;
    const float angle = std::atan2(f.z * to.x - f.x * to.z, f.x * to.x + f.z * to.z) * cr::Mathf::Rad2Deg;
    const float speed = glm::length(GetComponent<cr::Rigidbody>()->velocity());
    cr::Input& input = context().Get<cr::Input>();
    input.SetAxisOverride("Horizontal", cr::Mathf::Clamp(angle / 15, -1, 1));
    input.SetAxisOverride("Vertical", speed < cruise ? 1.f : 0.f);
    const int characters = context().project.NameToLayer("Characters");
    auto hit = scene().Service<cr::Physics>().Raycast(p, cr::Vec3::down, 6, ~(1 << characters));
    if (!hit || hit->collider->gameObject().name != "road") {
      ++offRoad;
      if (offRoad <= 5)
        where += " " + (hit ? hit->collider->gameObject().name : std::string("nothing")) + " at " +
                 std::to_string(static_cast<int>(circuit->DistanceAlong(p))) + " m;";
    }
  }
};

TEST(Level1Road, TheHoverCarDrivesALapOfCircuitZeroOnTheRoad) {
  // The race scene's controls draw generated pictures, so the built assets come first.
  GameWorld world({CR_BUILD_ASSETS});
  ASSERT_EQ(world.Load("Level1"), "");
  world.Steps(1);
  // The road is the point here: the opponents, who would be in this simple steering's way, stay home, and
  // the race rules, which stop the clock at the finish line, are off.
  for (int k = 1; k <= 4; ++k) world.Object("Circuit0/OpponentCar" + std::to_string(k)).SetActive(false);
  world.Object("Canvas").SetActive(false);
  cr::GameObject& car = world.Object("gamecontroller/Vehicle0");
  auto& steer = car.AddComponent<WaypointSteer>();
  steer.waypoints = &world.Object("Circuit0/Waypoints");
  steer.circuit = world.Object("Circuit0").GetComponent<cr::Circuit>();
  steer.cruise = 13;  // under the starting hover car's top speed
  const float lap = steer.circuit->lap();
  EXPECT_GT(lap, 1200.f);
  EXPECT_LT(lap, 3000.f);
  world.Seconds(lap / steer.cruise * 1.25f);
  EXPECT_GT(steer.travelled, lap) << "a whole lap";
  EXPECT_EQ(steer.offRoad, 0) << "steps of " << steer.steps
                              << " with something else than the road below:" << steer.where;
}

// Each circuit has its own theme: the race lights and colours the sky with the chosen circuit's sun and sky,
// whichever circuit the scene file lists first.
TEST(Level1Road, TheChosenCircuitsSunAndSkyLightTheRace) {
  for (int n = 0; n < 6; ++n) {
    GameWorld world({CR_BUILD_ASSETS});
    GlobalVars::circuito = n;
    ASSERT_EQ(world.Load("Level1"), "");
    world.Frames(1);
    auto& render = world.scene().Service<cr::RenderWorld>();
    const std::string root = "Circuit" + std::to_string(n);
    ASSERT_NE(render.environment(), nullptr);
    ASSERT_NE(render.MainLight(), nullptr);
    EXPECT_EQ(&render.environment()->gameObject(), &world.Object(root + "/Sky")) << n;
    EXPECT_EQ(&render.MainLight()->gameObject(), &world.Object(root + "/Sun")) << n;
  }
}

}  // namespace
}  // namespace crtest
