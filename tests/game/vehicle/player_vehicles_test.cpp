// The five player vehicles of the race scene on a flat proving ground: each is raceable, they rank by their
// garage index at upgrade levels 0 and 5, level 5 is clearly faster than level 0, every level of either
// upgrade alone buys something, and none reverses anywhere near its forward top speed. CR_VEHICLE_TABLE=1
// prints the figures of assets/ASSETS.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/frontend/cars_controller.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "game/vehicle/game_controller.h"
#include "tests/game/frontend/frontend_world.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

struct Trial {
  float topSpeed = 0;      // m/s, the most over 20 s of full throttle
  float timeToTop = 0;     // s, to 95% of it
  float timeTo11 = 0;      // s, to 11 m/s (0 if never)
  float timeTo14 = 0;      // s, to 14 m/s (0 if never)
  float timeTo40kmh = 0;   // s, to 40 km/h (0 if never): the garage's launch figure
  float maxTilt = 0;       // degrees between the body's up and world up
  float reverseSpeed = 0;  // m/s, the most over 8 s of full reverse from rest
};

class PlayerVehiclesTest : public ::testing::Test {
 protected:
  Trial Drive(int vehicle, int level) { return Drive(vehicle, level, level); }
  // `reverse` false leaves out the stop and the reverse run (reverseSpeed stays 0).
  Trial Drive(int vehicle, int accel, int speed, bool reverse = true) {
    GameWorld world({FixtureRoot() / "vehicle"});
    GlobalVars::buggyElegido = vehicle;
    world.rt().prefs().SetInt(keys::VehicleAccelKey(vehicle), accel);
    world.rt().prefs().SetInt(keys::VehicleSpeedKey(vehicle), speed);
    EXPECT_EQ(world.Load("scenes/proving_ground.json"), "");
    world.Seconds(1);
    cr::GameObject& car = *world.Object("gamecontroller").GetComponent<GameController>()->chosen();
    cr::Rigidbody& body = *car.GetComponent<cr::Rigidbody>();
    Trial run;
    std::vector<float> speeds;
    world.rt().input.SetAxisOverride("Vertical", 1);
    for (int i = 0; i < 1000; ++i) {
      world.Steps(1);
      speeds.push_back(glm::length(body.velocity()));
      run.topSpeed = std::max(run.topSpeed, speeds.back());
      if (run.timeTo11 == 0 && speeds.back() >= 11) run.timeTo11 = (i + 1) * 0.02f;
      if (run.timeTo14 == 0 && speeds.back() >= 14) run.timeTo14 = (i + 1) * 0.02f;
      if (run.timeTo40kmh == 0 && speeds.back() * 3.6f >= 40) run.timeTo40kmh = (i + 1) * 0.02f;
      run.maxTilt = std::max(run.maxTilt, glm::degrees(std::acos(std::clamp(car.transform().up().y, -1.f, 1.f))));
    }
    for (size_t i = 0; i < speeds.size(); ++i)
      if (speeds[i] >= 0.95f * run.topSpeed) {
        run.timeToTop = (i + 1) * 0.02f;
        break;
      }
    if (!reverse) return run;
    // Stop, then full reverse.
    world.rt().input.SetAxisOverride("Vertical", -1);
    for (int i = 0; i < 500 && glm::dot(body.velocity(), car.transform().forward()) > 0.05f; ++i) world.Steps(1);
    for (int i = 0; i < 400; ++i) {
      world.Steps(1);
      run.reverseSpeed = std::max(run.reverseSpeed, glm::length(body.velocity()));
    }
    if (getenv("CR_VEHICLE_TABLE"))
      std::printf(
          "vehicle %d accel %d speed %d: top %.1f m/s, 0-95%% of top %.1f s, 0-11 m/s %.2f s, 0-14 m/s %.2f s, "
          "reverse %.1f m/s\n",
          vehicle, accel, speed, run.topSpeed, run.timeToTop, run.timeTo11, run.timeTo14, run.reverseSpeed);
    return run;
  }
};

TEST_F(PlayerVehiclesTest, TheyRankByTheirGarageIndexStayUprightAndReverseSlowly) {
  std::vector<Trial> atLevel0;
  for (int level : {0, 5}) {
    std::vector<Trial> trials;
    for (int vehicle = 0; vehicle < 5; ++vehicle) {
      trials.push_back(Drive(vehicle, level));
      const Trial& t = trials.back();
      SCOPED_TRACE("vehicle " + std::to_string(vehicle) + " at level " + std::to_string(level));
      EXPECT_GT(t.topSpeed, 14);
      EXPECT_LT(t.reverseSpeed, 0.4f * t.topSpeed);
      EXPECT_LT(t.maxTilt, 3);
    }
    // The free hover car has the lowest top speed; a dearer bike is a better one, faster and quicker off the
    // line, at the bottom level as at the top.
    EXPECT_LT(trials[0].topSpeed, trials[1].topSpeed - 0.3f) << level;
    for (int v = 2; v < 5; ++v) {
      EXPECT_GT(trials[v].topSpeed, trials[v - 1].topSpeed + 0.5f) << v << " at level " << level;
      EXPECT_LT(trials[v].timeTo14, trials[v - 1].timeTo14 - 0.1f) << v << " at level " << level;
    }
    if (level == 0) {
      atLevel0 = trials;
      continue;
    }
    // Every vehicle's upgrades buy something: clearly faster at the top level.
    for (int v = 0; v < 5; ++v) {
      EXPECT_GT(trials[v].topSpeed, atLevel0[v].topSpeed + 3) << v;
      EXPECT_LT(trials[v].timeTo14, atLevel0[v].timeTo14 + 0.05f) << v;
    }
    EXPECT_LT(trials[0].timeTo14, atLevel0[0].timeTo14 - 0.5f);
  }
}

// Each upgrade on its own, the other left at 0: every acceleration level gets off the line sooner than the
// one below (a stronger engine must never just spin its tyre), and every speed level raises the top speed.
TEST_F(PlayerVehiclesTest, EveryLevelOfEitherUpgradeAloneBuysAClearGain) {
  for (int vehicle = 0; vehicle < 5; ++vehicle) {
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    std::vector<Trial> accel, speed;
    for (int level = 0; level <= 5; ++level) {
      accel.push_back(Drive(vehicle, level, 0));
      speed.push_back(level == 0 ? accel[0] : Drive(vehicle, 0, level));
    }
    for (int level = 1; level <= 5; ++level) {
      EXPECT_GT(accel[level].timeTo11, 0) << level;
      EXPECT_LT(accel[level].timeTo11, accel[level - 1].timeTo11 - 0.03f) << "acceleration " << level;
      EXPECT_GT(speed[level].topSpeed, speed[level - 1].topSpeed + 0.3f) << "speed " << level;
    }
    EXPECT_LT(accel[5].timeTo11, 0.8f * accel[0].timeTo11) << "acceleration 5 against 0";
  }
}

// The garage tells the player what each level buys (the launch to 40 km/h and the top speed); its figures
// must be what the vehicles do. A sample of the level pairs on each vehicle: each level of either stat alone,
// both at the top, and a mixed pair. CR_VEHICLE_FIGURES=1 measures every pair and prints the garage's tables.
TEST_F(PlayerVehiclesTest, TheGaragesFiguresAreWhatTheVehiclesDo) {
  if (getenv("CR_VEHICLE_FIGURES")) {
    std::string launch = "\"launchFigures\": [", top = "\"topFigures\": [";
    for (int v = 0; v < 5; ++v) {
      launch += v ? ", [" : "[";
      top += v ? ", [" : "[";
      for (int a = 0; a <= 5; ++a) {
        launch += a ? ", [" : "[";
        top += a ? ", [" : "[";
        for (int sp = 0; sp <= 5; ++sp) {
          const Trial t = Drive(v, a, sp, false);
          char cell[32];
          std::snprintf(cell, sizeof cell, "%s%.2f", sp ? ", " : "", static_cast<double>(t.timeTo40kmh));
          launch += cell;
          std::snprintf(cell, sizeof cell, "%s%.1f", sp ? ", " : "", static_cast<double>(t.topSpeed * 3.6f));
          top += cell;
        }
        launch += "]";
        top += "]";
      }
      launch += "]";
      top += "]";
    }
    std::printf("%s],\n%s]\n", launch.c_str(), top.c_str());
  }
  FrontendWorld garage;
  ASSERT_EQ(garage.Open("Cars"), "");
  const CarsController* cars = &garage.Get<CarsController>("Screen");
  struct Pair {
    int accel, speed;
  };
#if defined(__SANITIZE_ADDRESS__)
  // Physics runs twenty times slower under the sanitizers; the release build checks every pair below.
  const std::vector<Pair> pairs = {{0, 0}, {5, 5}};
#else
  const std::vector<Pair> pairs = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {0, 3}, {0, 5}, {5, 5}, {3, 2}};
#endif
  for (int vehicle = 0; vehicle < 5; ++vehicle)
    for (const Pair& p : pairs) {
      SCOPED_TRACE("vehicle " + std::to_string(vehicle) + ", acceleration " + std::to_string(p.accel) +
                   ", speed " + std::to_string(p.speed));
      float launch = 0, top = 0;
      ASSERT_TRUE(cars->Figures(vehicle, p.accel, p.speed, launch, top));
      const Trial t = Drive(vehicle, p.accel, p.speed, false);
      // Figures are kept to 0.01 s and 0.1 km/h; the screen shows 0.01 s and whole km/h.
      EXPECT_NEAR(launch, t.timeTo40kmh, 0.011f);
      EXPECT_NEAR(top, t.topSpeed * 3.6f, 0.06f);
    }
}

}  // namespace
}  // namespace crtest
