// The DriveTest scene driven by its script through the real headless loop: the hover car floats, reaches
// about 20 m/s and turns; the bike pulls through its gears, brakes, reverses, steers and stays upright.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless_loop.h"
#include "cr_build_paths.h"
#include "engine/driver/script_runner.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicle/tarquel.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Remembers what the bike went through while the script drives it.
struct BikeWatch : cr::Component {
  Tarquel* bike = nullptr;
  int topGear = 0;
  bool braked = false, reversed = false;
  float worstTilt = 0;
  void FixedUpdate() override {
    topGear = std::max(topGear, bike->currentGear);
    braked = braked || bike->brakingNow;
    reversed = reversed || bike->isReversing();
    const float c = glm::clamp(bike->transform().up().y, -1.f, 1.f);
    worstTilt = std::max(worstTilt, std::acos(c) * cr::Mathf::Rad2Deg);
  }
};

TEST(DriveTest, TheScriptDrivesBothVehiclesAcrossTheScene) {
  GameWorld world;
  ASSERT_EQ(world.Load("DriveTest"), "");
  Tarquel& bike = *world.Object("Bike").GetComponent<Tarquel>();
  BikeWatch& watch = world.Object("Bike").AddComponent<BikeWatch>();
  watch.bike = &bike;

  const std::string file = std::string(CR_TEST_FIXTURES) + "/scripts/drive_test.script";
  cr::Script script;
  std::string error;
  ASSERT_TRUE(cr::LoadScript(file, script, error)) << error;
  std::ostringstream out;
  cr::ScriptRunner driver(world.rt(), std::move(script), out);
  app::LoopResult result = app::RunHeadlessLoop(world.rt(), &driver, 120.0);
  ASSERT_TRUE(result.ok) << result.failure << "\n" << out.str();

  EXPECT_GE(watch.topGear, 4) << "pulled through its gears";
  EXPECT_TRUE(watch.braked);
  EXPECT_TRUE(watch.reversed);
  EXPECT_LT(watch.worstTilt, 10.f) << "stayed upright";
  cr::Rigidbody& body = *world.Object("Bike").GetComponent<cr::Rigidbody>();
  EXPECT_LT(glm::dot(body.velocity(), bike.transform().forward()), -3.f) << "rolls backwards at the end";
  // dump-object carries the body's velocity.
  EXPECT_NE(out.str().find("\"velocity\":["), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"name\":\"HoverCar\""), std::string::npos);
}

}  // namespace
}  // namespace crtest
