// HoverCarControl: the strict dead zone, the hover force with and without ground and upside down, what counts
// as ground, and the "Characters" mask.
#include "game/vehicle/hover_car_control.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

class HoverTest : public ::testing::Test {
 protected:
  HoverTest() : world_({FixtureRoot() / "physics"}) { EXPECT_EQ(world_.Load("scenes/hover_point.json"), ""); }
  HoverCarControl& hover() { return *world_.Object("Car").GetComponent<HoverCarControl>(); }
  cr::Rigidbody& body() { return *world_.Object("Car").GetComponent<cr::Rigidbody>(); }
  GameWorld world_;
};

TEST_F(HoverTest, InputNotAboveTheDeadZoneCountsAsNone) {
  struct Case {
    float vertical, horizontal;
    float thrust, turn;
  } cases[] = {
      {0.1f, 0.1f, 0, 0},          {0.11f, -0.05f, 0.11f * 100, 0},
      {-0.5f, -1, -0.5f * 25, -1}, {-0.1f, 0.11f, 0, 0.11f},
      {1, 0.5f, 100, 0.5f},        {-1, -0.1f, -25, 0},
  };
  for (const auto& c : cases) {
    world_.SetAxis("Vertical", c.vertical);
    world_.SetAxis("Horizontal", c.horizontal);
    world_.Steps(1);
    EXPECT_FLOAT_EQ(hover().currThrust(), c.thrust) << c.vertical;
    EXPECT_FLOAT_EQ(hover().currTurn(), c.turn) << c.horizontal;
  }
}

TEST_F(HoverTest, TheHoverForceFollowsTheGroundOrTheHeightRule) {
  struct Case {
    const char* what;
    float carHeight, pointHeight;  // the point is local to the car
    bool upsideDown;
    float upwardForce;
  } cases[] = {
      {"touching the ground", 1, -0.999f, false, 9},
      {"half way up the ray", 2, -1, false, 4.5f},
      {"no ground, point below the car", 10, -0.1f, false, 9},
      {"no ground, point level with the car", 10, 0, false, -9},
      {"no ground, point above the car", 10, 0.1f, false, -9},
      {"upside down, point below the car", 10, 0.1f, true, -9},
      {"upside down, point above the car", 10, -0.1f, true, 9},
  };
  cr::GameObject& car = world_.Object("Car");
  cr::Transform& point = *car.transform().Find("Point");
  for (const auto& c : cases) {
    car.transform().SetLocalPosition({0, c.carHeight, 0});
    car.transform().SetEulerAngles({0, 0, c.upsideDown ? 180.f : 0.f});
    point.SetLocalPosition({0, c.pointHeight, 0});
    body().SetVelocity({0, 0, 0});
    body().SetAngularVelocity({0, 0, 0});
    world_.Steps(1);
    // One step of a force F on 1 kg changes the velocity by F x 0.02.
    EXPECT_NEAR(body().velocity().y / 0.02f, c.upwardForce, 0.02) << c.what;
  }
}

// Under a hover point: the road, the scenery and pieces moved by code hold the car up; another car (a dynamic
// body, on the Default layer as the opponents are) is not ground, so the car never rides on one.
TEST_F(HoverTest, TheHoverRaysSeeTheGroundAndTheSceneryButNotAnotherCar) {
  struct Case {
    const char* what;
    bool body, kinematic;
    float upwardForce;  // the point 1 m above the ground, 0.6 m above the top of what lies under it
  } cases[] = {
      {"a scenery box", false, false, 9 * (1 - 0.6f / 2)},
      {"a piece moved by code", true, true, 9 * (1 - 0.6f / 2)},
      {"another car", true, false, 9 * (1 - 1.f / 2)},
  };
  cr::GameObject& car = world_.Object("Car");
  for (const auto& c : cases) {
    cr::GameObject& under = world_.scene().CreateObject("Under");
    under.transform().SetLocalPosition({0, 0.2f, 0});
    under.AddComponent<cr::BoxCollider>().SetSize({2, 0.4f, 2});
    if (c.body) {
      auto& rb = under.AddComponent<cr::Rigidbody>();
      rb.SetKinematic(c.kinematic);
      rb.SetUseGravity(false);
    }
    car.transform().SetLocalPosition({0, 2, 0});
    car.transform().Find("Point")->SetLocalPosition({0, -1, 0});
    body().SetVelocity({0, 0, 0});
    body().SetAngularVelocity({0, 0, 0});
    world_.Steps(1);
    EXPECT_NEAR(body().velocity().y / 0.02f, c.upwardForce, 0.02) << c.what;
    world_.scene().Destroy(under);
    world_.Steps(1);
  }
}

// The garage's levels act on the hover car as on the bikes: acceleration sets the thrust, speed the drag (top
// speed is thrust / (mass x drag)); the top level and a car without tables keep what the scene sets.
TEST(HoverLevels, TheChosenVehiclesLevelsSetThrustAndDrag) {
  struct Case {
    int accel, speed;
    float thrust, drag;
  } cases[] = {{0, 0, 60, 1}, {3, 1, 90, 0.9f}, {4, 4, 95, 0.6f}, {5, 5, 100, 0.5f}, {-1, 9, 100, 0.5f}};
  for (const auto& c : cases) {
    GameWorld world({FixtureRoot() / "physics"});
    GlobalVars::buggyElegido = 0;
    world.rt().prefs().SetInt(keys::VehicleAccelKey(0), c.accel);
    world.rt().prefs().SetInt(keys::VehicleSpeedKey(0), c.speed);
    world.rt().prefs().SetInt(keys::VehicleAccelKey(1), 2);  // another vehicle's levels are not read
    ASSERT_EQ(world.Load("scenes/hover_levels.json"), "");
    world.SetAxis("Vertical", 1);
    world.Steps(1);
    const std::string at = std::to_string(c.accel) + "/" + std::to_string(c.speed);
    EXPECT_FLOAT_EQ(world.Object("Car").GetComponent<HoverCarControl>()->currThrust(), c.thrust) << at;
    EXPECT_FLOAT_EQ(world.Object("Car").GetComponent<cr::Rigidbody>()->drag(), c.drag) << at;
    EXPECT_FLOAT_EQ(world.Object("Plain").GetComponent<HoverCarControl>()->currThrust(), 100) << at;
    EXPECT_FLOAT_EQ(world.Object("Plain").GetComponent<cr::Rigidbody>()->drag(), 0.5f) << at;
  }
  GameWorld world({FixtureRoot() / "physics"});
  const std::string error = world.Load("scenes/hover_short_levels.json");
  EXPECT_NE(error.find("field 'm_dragLevels': needs 5 values, for upgrade levels 0-4"), std::string::npos) << error;
}

TEST(HoverCar, TheDriveTestCarFloatsSteadilyAndItsBobbingDiesAway) {
  GameWorld world;
  ASSERT_EQ(world.Load("DriveTest"), "");
  cr::Transform& car = world.Object("HoverCar").transform();
  car.SetLocalPosition(car.localPosition() +
                       cr::Vector3(0, 0.5f, 0));  // dropped a little, so it has something to settle from
  auto bob = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 50; ++i) {
      world.Steps(1);
      lo = std::min(lo, car.position().y);
      hi = std::max(hi, car.position().y);
    }
    return hi - lo;
  };
  const float first = bob(), second = bob(), fourth = (bob(), bob());
  EXPECT_LT(second, first);
  EXPECT_LT(fourth, 0.01f);
  EXPECT_NEAR(car.position().y, 1.4, 0.1);
}

TEST(HoverMask, EveryLayerButCharactersAndLayer31WhenThereIsNoSuchLayer) {
  GameWorld world({FixtureRoot() / "physics"});
  ASSERT_EQ(world.Load("scenes/hover_point.json"), "");
  EXPECT_EQ(world.Object("Car").GetComponent<HoverCarControl>()->layerMask(), ~(1 << 8));
  // Without a layer "Characters" the lookup gives -1, whose low five bits are 31.
  world.rt().project.layers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  auto& hover = world.scene().CreateObject("Other").AddComponent<HoverCarControl>();
  EXPECT_EQ(hover.layerMask(), 0x7fffffff);
}

}  // namespace
}  // namespace crtest
