// The player vehicles on rough and tilted road: kerbs and a ramp jump at full speed and the top upgrade
// level never sink a wheel or the body into the road, and every vehicle climbs, descends and crosses a slope
// in every heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "game/vehicle/game_controller.h"
#include "game/vehicle/tarquel.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

using cr::Vector3;

class VehiclesOnTheRoadTest : public ::testing::Test {
 protected:
  VehiclesOnTheRoadTest() : world_({FixtureRoot() / "vehicle"}) {}

  cr::GameObject& Start(const char* scene, int vehicle, int level) {
    GlobalVars::buggyElegido = vehicle;
    world_.rt().prefs().SetInt(keys::VehicleAccelKey(vehicle), level);
    world_.rt().prefs().SetInt(keys::VehicleSpeedKey(vehicle), level);
    EXPECT_EQ(world_.Load(scene), "");
    cr::GameObject& car = *world_.Object("gamecontroller").GetComponent<GameController>()->chosen();
    const cr::ProjectSettings& p = world_.rt().project;
    roadMask_ = ~((1 << p.NameToLayer("Characters")) | (1 << p.NameToLayer("Bike")));
    return car;
  }
  // The road's height under a point, or -1000 where there is none.
  float Road(const Vector3& at, float lookFrom = 5) {
    auto hit = world_.scene().Service<cr::Physics>().Raycast(at + Vector3(0, lookFrom, 0), {0, -1, 0}, 2 * lookFrom,
                                                             roadMask_);
    return hit ? hit->point.y : -1000;
  }
  // How far the lowest part of the vehicle is inside the road: a tyre at full compression, or the hover's hull.
  float Depth(cr::GameObject& car) {
    float depth = 0;
    if (Tarquel* t = car.GetComponent<Tarquel>()) {
      for (cr::WheelCollider* w : {t->FrontWheelCollider.Get(), t->RearWheelCollider.Get()}) {
        const cr::Transform& wt = w->transform();
        const Vector3 top = wt.TransformPoint(w->center);
        const Vector3 bottom = top - wt.up() * w->radius;
        depth = std::max(depth, Road(top) - bottom.y);
      }
    } else {
      const Vector3 hull = car.transform().TransformPoint({0, -0.25f, 0});
      depth = std::max(depth, Road(hull) - hull.y);
    }
    return depth;
  }
  static float Tilt(const cr::Transform& t) { return glm::degrees(std::acos(std::clamp(t.up().y, -1.f, 1.f))); }

  GameWorld world_;
  int roadMask_ = -1;
};

TEST_F(VehiclesOnTheRoadTest, KerbsAndARampJumpAtTopSpeedSinkNoWheelAndNoHull) {
  for (int vehicle = 0; vehicle < 5; ++vehicle) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    cr::GameObject& car = Start("scenes/landing.json", vehicle, 5);
    world_.Seconds(0.5);
    world_.rt().input.SetAxisOverride("Vertical", 1);
    float worst = 0, airborne = 0;
    for (int i = 0; i < 900 && car.transform().position().z < 260; ++i) {
      world_.Steps(1);
      worst = std::max(worst, Depth(car));
      const Vector3 p = car.transform().position();
      if (p.z > 108 && p.z < 140 && p.y - Road(p) > 0.5f) airborne += 0.02f;
    }
    // A ray-cast tyre feels the road under its centre only, and meets a kerb's face a step late: up to its
    // rise over one step (0.3 x 20 m/s x 0.02 s = 0.12 m) for that step, depending on where the step falls.
    // A tyre going through the road sinks far more.
    EXPECT_LT(worst, 0.13f);
    EXPECT_GT(car.transform().position().z, 250) << "it kept going";
    EXPECT_GT(airborne, 0.1f) << "it flew off the ramp";
    EXPECT_LT(Tilt(car.transform()), 10);
    EXPECT_LT(std::fabs(car.transform().position().x), 4) << "it kept straight";
  }
}

TEST_F(VehiclesOnTheRoadTest, EveryVehicleClimbsDescendsAndCrossesASlopeInEveryHeading) {
  struct Case {
    const char* what;
    Vector3 at;  // on the slope's centre line
    float heading;
    float pitch;  // of the road along the heading, degrees up
  } cases[] = {
      {"climbing along z", {0, 0, -40}, 0, 8},
      {"descending along z", {0, 0, 40}, 180, -8},
      {"across the slope along z", {-40, 0, 0}, 90, 0},
      {"across the slope along z, other way", {40, 0, 0}, -90, 0},
      {"climbing along x", {960, 0, 0}, 90, 8},
      {"descending along x", {1040, 0, 0}, -90, -8},
      {"across the slope along x", {1000, 0, -40}, 0, 0},
  };
  for (int level : {0, 5})
    for (int vehicle = 0; vehicle < 5; ++vehicle) {
      for (const auto& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle) + " at level " + std::to_string(level) + " " + c.what);
        cr::GameObject& car = Start("scenes/slopes.json", vehicle, level);
        // Set down level: it has to take the slope's pitch by itself.
        const float lift = vehicle == 0 ? 1.5f : 1.1f;
        car.transform().SetPosition({c.at.x, Road(c.at, 50) + lift, c.at.z});
        car.transform().SetEulerAngles({0, c.heading, 0});
        world_.Seconds(0.5);
        world_.rt().input.SetAxisOverride("Vertical", 1);
        world_.Seconds(2.5);
        const cr::Transform& t = car.transform();
        const Vector3 v = car.GetComponent<cr::Rigidbody>()->velocity();
        const Vector3 heading = cr::EulerToQuaternion({0, c.heading, 0}) * Vector3(0, 0, 1);
        EXPECT_GT(glm::dot(v, heading), 6) << "it drives on in its heading";
        EXPECT_LT(glm::length(v - heading * glm::dot(v, heading) - Vector3(0, v.y, 0)), 2) << "without sliding off";
        // Nose along the road: the body pitches with the slope.
        const float nose = glm::degrees(std::asin(std::clamp(t.forward().y, -1.f, 1.f)));
        EXPECT_NEAR(nose, c.pitch, 3);
        EXPECT_LT(Depth(car), 0.06f);
        // And it corners there: steering right turns it right, on its wheels.
        world_.rt().input.SetAxisOverride("Horizontal", 1);
        const Vector3 before = t.forward();
        world_.Seconds(1.5);
        const Vector3 after = t.forward();
        const float turned =
            glm::degrees(std::atan2(glm::cross(Vector3(before.x, 0, before.z), Vector3(after.x, 0, after.z)).y,
                                    glm::dot(Vector3(before.x, 0, before.z), Vector3(after.x, 0, after.z))));
        EXPECT_GT(turned, 20) << "a right turn: from +z toward +x";
        EXPECT_LT(Tilt(t), 20);
        EXPECT_GT(glm::length(car.GetComponent<cr::Rigidbody>()->velocity()), 4);
        EXPECT_LT(Depth(car), 0.06f);
        world_.rt().input.ClearAxisOverride("Vertical");
        world_.rt().input.ClearAxisOverride("Horizontal");
      }
    }
}

}  // namespace
}  // namespace crtest
