// The race start holds the player's vehicle on its grid slot with the opponents: with the throttle down from
// the first frame, the hover car and a bike are still on their slots when the clock starts, and drive off at
// once when it does.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

float Across(const cr::Vector3& a, const cr::Vector3& b) { return glm::length(cr::Vector3(a.x - b.x, 0, a.z - b.z)); }

TEST(StartHold, ThePlayersVehicleWaitsOnItsSlotUntilTheClockStarts) {
  for (int vehicle : {0, 2}) {
    GameWorld world({CR_BUILD_ASSETS});
    GlobalVars::buggyElegido = vehicle;
    ASSERT_EQ(world.Load("Level1"), "");
    world.rt().input.SetAxisOverride("Vertical", 1);  // the throttle held from the first frame
    world.Steps(2);
    cr::GameObject& car = world.Object("gamecontroller/Vehicle" + std::to_string(vehicle));
    const cr::Vector3 slot = car.transform().position();
    auto& ui = *world.Object("Canvas").GetComponent<UIController>();
    float furthest = 0;
    while (!ui.comienzo) {
      world.Steps(1);
      furthest = std::max(furthest, Across(car.transform().position(), slot));
    }
    EXPECT_LT(furthest, 0.05f) << "vehicle " << vehicle << " crept off its slot before the start";
    EXPECT_LT(glm::length(car.GetComponent<cr::Rigidbody>()->velocity()), 0.5f) << vehicle;
    world.Seconds(1);
    EXPECT_GT(Across(car.transform().position(), slot), 1.f) << "vehicle " << vehicle << " drives off at the start";
  }
}

}  // namespace
}  // namespace crtest
