// Tarquel: upgrade levels, brakes, reversing, engine speed, the gearbox, sounds and the crash rule.
#include "game/vehicle/tarquel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Speed is |velocity| x 3.6 x the 0.02 s step.
constexpr float kPerSpeed = 1.f / (3.6f * 0.02f);

class TarquelTest : public ::testing::Test {
 protected:
  TarquelTest() : world_({FixtureRoot() / "physics"}) {}
  // Loads the bike scene; `before` runs first (save keys, globals).
  void Start(const std::function<void()>& before = {}) {
    if (before) before();
    ASSERT_EQ(world_.Load("scenes/bike_on_ground.json"), "");
    world_.Steps(1);
  }
  cr::GameObject& bike() { return world_.Object("Vehicles/Bike"); }
  Tarquel& t() { return *bike().GetComponent<Tarquel>(); }
  cr::Rigidbody& body() { return *bike().GetComponent<cr::Rigidbody>(); }
  cr::WheelCollider& front() { return *t().FrontWheelCollider; }
  cr::WheelCollider& rear() { return *t().RearWheelCollider; }
  void Axes(float vertical, float horizontal = 0) {
    world_.SetAxis("Vertical", vertical);
    world_.SetAxis("Horizontal", horizontal);
  }
  // One step with the body moving along its own forward at `speed` (the Speed measure).
  void StepAt(float speed) {
    body().SetVelocity(bike().transform().forward() * (speed * kPerSpeed));
    world_.Steps(1);
  }
  int Children(const std::string& name) {
    int n = 0;
    for (const auto& c : bike().children()) n += c->name == name && !c->IsDestroying();
    return n;
  }
  GameWorld world_;
};

TEST_F(TarquelTest, TheUpgradeLevelsOfTheChosenVehicleSetTorqueAndTopSpeedOnce) {
  struct Case {
    int level;
    float torque, maxSpeed;
  } cases[] = {{0, 15000, 1.1f}, {1, 16000, 1.2f}, {2, 17000, 1.3f}, {3, 18000, 1.4f},
               {4, 19000, 1.5f}, {5, 21000, 1.7f}, {7, 21000, 1.7f}, {-1, 21000, 1.7f}};
  for (const auto& c : cases) {
    Start([&] {
      GlobalVars::buggyElegido = 3;
      world_.rt().prefs().SetInt(keys::VehicleAccelKey(3), c.level);
      world_.rt().prefs().SetInt(keys::VehicleSpeedKey(3), c.level);
      world_.rt().prefs().SetInt(keys::VehicleAccelKey(0), 4);  // another vehicle's levels are not read
    });
    EXPECT_EQ(t().EngineTorque, c.torque) << c.level;
    EXPECT_EQ(t().maxSpeed, c.maxSpeed) << c.level;
    world_.rt().prefs().SetInt(keys::VehicleAccelKey(3), 0);
    world_.Steps(5);
    EXPECT_EQ(t().EngineTorque, c.torque) << "read once";
  }
}

// A dearer bike has its own steps: its tables replace the default ones, and its top level still keeps the
// configured torque and limit.
TEST(TarquelLevels, AVehiclesOwnLevelTablesSetTorqueAndTopSpeed) {
  struct Case {
    int level;
    float torque, maxSpeed;
  } cases[] = {{0, 11000, 1.25f}, {2, 13000, 1.45f}, {4, 15000, 1.65f}, {5, 21000, 1.7f}, {6, 21000, 1.7f}};
  for (const auto& c : cases) {
    GameWorld world({FixtureRoot() / "physics"});
    GlobalVars::buggyElegido = 2;
    world.rt().prefs().SetInt(keys::VehicleAccelKey(2), c.level);
    world.rt().prefs().SetInt(keys::VehicleSpeedKey(2), c.level);
    ASSERT_EQ(world.Load("scenes/bike_own_levels.json"), "");
    world.Steps(1);
    const Tarquel& t = *world.Object("Vehicles/Bike").GetComponent<Tarquel>();
    EXPECT_EQ(t.EngineTorque, c.torque) << c.level;
    EXPECT_EQ(t.maxSpeed, c.maxSpeed) << c.level;
  }
  GameWorld world({FixtureRoot() / "physics"});
  const std::string error = world.Load("scenes/bike_short_levels.json");
  EXPECT_NE(
      error.find("Tarquel.speedLevels: Tarquel of 'Bike' field 'speedLevels': needs 5 values, for upgrade levels 0-4"),
      std::string::npos)
      << error;
}

TEST_F(TarquelTest, TheBrakesFollowTheInputAndTheDirectionOfTravel) {
  Start();
  t().Brake = 2500;
  struct Case {
    float input, speed;
    float front, rear;
    bool braking;
  } cases[] = {
      {0, 0, 100, 100, false},   {-0.05f, 0.5f, 100, 100, false}, {0.05f, 0.5f, 100, 100, false},
      {0.5f, 0.5f, 0, 0, false}, {-1, 0.5f, 500, 2500, true},     {-0.5f, 0.5f, 250, 1250, true},
      {-1, -0.5f, 0, 0, false},
  };
  for (const auto& c : cases) {
    Axes(c.input);
    StepAt(c.speed);
    EXPECT_FLOAT_EQ(front().brakeTorque, c.front) << c.input << " at " << c.speed;
    EXPECT_FLOAT_EQ(rear().brakeTorque, c.rear) << c.input << " at " << c.speed;
    EXPECT_EQ(t().brakingNow, c.braking) << c.input << " at " << c.speed;
  }
}

// Reverse drives with a fifth of the torque below 10 and below 0.3 x maxSpeed: with the limits of the upgrade
// levels (1.1 to 1.5) the cut at 10 alone would never act.
TEST_F(TarquelTest, ReversingDrivesWithAFifthOfTheTorqueBelowItsOwnLimit) {
  Start();  // level 0: 15000, maxSpeed 1.1, reverse below 0.33
  Axes(-1);
  StepAt(-0.32f);
  EXPECT_TRUE(t().isReversing());
  EXPECT_FLOAT_EQ(rear().motorTorque, -15000.f / 5);
  StepAt(-0.34f);
  EXPECT_TRUE(t().isReversing());
  EXPECT_FLOAT_EQ(rear().motorTorque, 0);
  Axes(-0.4f);
  StepAt(-0.2f);
  EXPECT_FLOAT_EQ(rear().motorTorque, -15000.f * 0.4f / 5);
  StepAt(0.5f);  // still rolling forward: brakes, no torque
  EXPECT_FALSE(t().isReversing());
  EXPECT_FLOAT_EQ(rear().motorTorque, 0);
  // A vehicle with a far higher limit still stops reversing at 10.
  t().maxSpeed = 180;
  Axes(-1);
  StepAt(-9.9f);
  EXPECT_FLOAT_EQ(rear().motorTorque, -15000.f / 5);
  StepAt(-10.1f);
  EXPECT_FLOAT_EQ(rear().motorTorque, 0);
}

TEST_F(TarquelTest, AboveTheTopSpeedLimitTheRearWheelGetsNoTorqueWhileTheBrakesStillWork) {
  Start([&] { world_.rt().prefs().SetInt(keys::VehicleSpeedKey(0), 2); });
  ASSERT_EQ(t().maxSpeed, 1.3f);
  Axes(1);
  StepAt(1.25f);
  EXPECT_GT(rear().motorTorque, 0);
  StepAt(1.35f);
  EXPECT_EQ(rear().motorTorque, 0);
  Axes(-1);
  StepAt(1.35f);
  EXPECT_FLOAT_EQ(rear().brakeTorque, t().Brake);
}

// More torque than the rear tyre can put down is held at its grip: a stronger engine launches as quickly as
// one just at the limit, its tyre never spinning past the peak of its friction curve, instead of slower.
TEST_F(TarquelTest, DriveBeyondTheRearTyresGripIsHeldAtTheGrip) {
  // `share` of the tyre's grip at rest, through the first gear's curve (0.015 at a standstill).
  auto launch = [&](float share, float& worstSlip) {
    Start([&] { world_.rt().prefs().SetInt(keys::VehicleAccelKey(0), 5); });  // keeps the configured torque
    world_.Seconds(0.5);  // settled on its springs
    t().EngineTorque = share * t().TractionLimit(rear()) / 0.015f;
    t().gearSpeed.clear();
    t().totalGears = 1;  // one gear: no change in the way
    Axes(1);
    worstSlip = 0;
    for (int i = 0; i < 40; ++i) {
      world_.Steps(1);
      cr::WheelHit hit;
      rear().GetGroundHit(hit);
      worstSlip = std::max(worstSlip, std::fabs(hit.forwardSlip));
      EXPECT_LE(rear().motorTorque, 1.01f * t().TractionLimit(rear())) << share;  // the load of a step ago
    }
    return glm::length(body().velocity());
  };
  float slipBelow = 0, slipFarAbove = 0;
  const float below = launch(0.8f, slipBelow);
  const float farAbove = launch(4, slipFarAbove);
  EXPECT_GT(below, 2);
  EXPECT_GT(farAbove, below);
  EXPECT_LE(slipFarAbove, rear().forwardFriction.extremumSlip + 0.01f);
}

TEST_F(TarquelTest, EngineSpeedAtRestIsIdleInEveryGearAndDividesByTheGearWhenRolling) {
  Start();
  world_.Seconds(1);  // settles on its coasting brakes
  for (int gear = 0; gear < 6; ++gear) {
    t().currentGear = gear;
    t().changingGear = false;
    world_.Steps(1);
    // Idle divided by the gear, then raised back to idle.
    EXPECT_NEAR(t().engineRPM(), t().MinEngineRPM, 0.5) << "gear " << gear;
  }
  // Rolling in the third gear: the wheel term plus idle, divided by 3, kept at least idle.
  Axes(0);
  for (float speed : {0.1f, 0.6f}) {
    body().SetVelocity(bike().transform().forward() * (speed * kPerSpeed));
    world_.Steps(20);  // the wheels take up the road speed
    t().currentGear = 2;
    t().changingGear = false;
    const float wheels = std::fabs(front().rpm() + rear().rpm());
    world_.Steps(1);
    const float expected =
        std::clamp((wheels * t().gearShiftRate + t().MinEngineRPM) / 3, t().MinEngineRPM, t().MaxEngineRPM);
    EXPECT_NEAR(t().engineRPM(), expected, 1) << speed;
  }
}

TEST_F(TarquelTest, AnUpChangeBlocksTheDownChangeOfTheSameStep) {
  Start();
  // Idle 1000 is both above Max - 500 and below Min + 500, so both changes want to start.
  t().MaxEngineRPM = 1200;
  t().currentGear = 2;
  t().gearSpeed = {-1};
  world_.Steps(1);
  EXPECT_TRUE(t().changingGear);
  int steps = 1;
  while (t().changingGear && steps < 100) world_.Steps(1), ++steps;
  EXPECT_EQ(t().currentGear, 3);
  EXPECT_NEAR(steps * 0.02, 0.5, 0.03);
}

TEST_F(TarquelTest, ADownChangeGoesToTheHighestGearWhoseSpeedIsPassed) {
  Start();
  t().currentGear = 4;
  t().gearSpeed = {-1, -0.5f, 0.5f};  // at rest, Speed 0 passes the first two
  world_.Steps(1);
  EXPECT_TRUE(t().changingGear);
  Axes(1);
  world_.Steps(2);
  EXPECT_LE(t().motor(), 0) << "no throttle during a change";
  while (t().changingGear) world_.Steps(1);
  EXPECT_EQ(t().currentGear, 1);
}

TEST_F(TarquelTest, SoundObjectsExistOnlyWithSoundOnAndTheStartSoundGoesWhenItEnds) {
  Start([] { GlobalVars::sound = false; });
  EXPECT_EQ(Children("engineSound") + Children("skidSound") + Children("engineStartSound"), 0);
  t().currentGear = 1;  // a gear change makes no sound either
  world_.Steps(2);
  EXPECT_EQ(Children("gearShiftingAudio"), 0);

  Start([] { GlobalVars::sound = true; });
  EXPECT_EQ(Children("engineSound"), 1);
  EXPECT_EQ(Children("skidSound"), 1);
  EXPECT_EQ(Children("engineStartSound"), 1);
  t().currentGear = 1;
  world_.Steps(2);
  EXPECT_EQ(Children("gearShiftingAudio"), 1);
  world_.Seconds(0.6);  // the test clips last 0.5 s
  EXPECT_EQ(Children("engineStartSound"), 0);
  EXPECT_EQ(Children("gearShiftingAudio"), 0);
  EXPECT_EQ(Children("engineSound"), 1);
}

TEST_F(TarquelTest, OnlyAHardCrashOnTheVehiclesOwnPartsPlaysACrashSound) {
  Start();
  cr::Collider* own = bike().GetComponent<cr::Collider>();
  cr::Collider* parents = world_.Object("Vehicles").GetComponent<cr::Collider>();
  cr::Collider* ground = world_.Object("Ground").GetComponent<cr::Collider>();
  auto crash = [&](float speed, cr::Collider* mine, bool withContact) {
    cr::Collision c;
    c.collider = ground;
    c.relativeVelocity = glm::normalize(cr::Vector3(3, 0, 4)) * speed;
    if (withContact) c.contacts.push_back({{0, 0, 0}, {0, 1, 0}, mine, ground, 0});
    t().OnCollisionEnter(c);
    return Children("crashSound");
  };
  EXPECT_EQ(crash(10, own, true), 0) << "exactly 10 is not above 10";
  EXPECT_EQ(crash(10.5f, parents, true), 0) << "the contact is the parent's collider";
  EXPECT_EQ(crash(30, own, false), 0) << "no contact point";
  EXPECT_EQ(crash(10.5f, own, true), 1);
  GlobalVars::sound = false;
  EXPECT_EQ(crash(30, own, true), 1) << "sound off";
  GlobalVars::sound = true;
  t().crashClips.clear();
  EXPECT_EQ(crash(30, own, true), 1) << "no clips";
}

}  // namespace
}  // namespace crtest
