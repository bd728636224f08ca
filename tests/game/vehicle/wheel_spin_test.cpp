// The three pedal-driven wheel spins after one second: forward, reverse, and the last handler winning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/transform.h"
#include "game/vehicle/game_controller.h"
#include "game/vehicle/gira_rueda.h"
#include "game/vehicle/rotacion_reloj.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Loads one pedal scene and checks that the game controller, giraRueda and rotacion_reloj turn
// wheels at fixed rates when their pedal handlers are called directly. The first two are measured
// from the wheels' own rotation, summed step by step, while the third is read from its running
// angle and then compared with the wheels' pose. Handlers leave a state that lasts across steps,
// so each case has to release it before the next one starts.
class WheelSpinTest : public ::testing::Test {
 protected:
  WheelSpinTest() : world_({FixtureRoot() / "vehicle"}) {
    // ASSERT macros return from the function and so can't be used in a constructor; EXPECT records
    // a failed load instead.
    EXPECT_EQ(world_.Load("scenes/pedals.json"), "");
    world_.Steps(1);
  }
  GameController& gc() { return *world_.Object("gamecontroller").GetComponent<GameController>(); }
  giraRueda& gr() { return *world_.Object("Wheels").GetComponent<giraRueda>(); }
  rotacion_reloj& clock() { return *world_.Object("Clock").GetComponent<rotacion_reloj>(); }

  // Degrees a wheel turns about its own x axis over `seconds`, summed frame by frame.
  float TurnAboutOwnX(cr::Transform& wheel, double seconds) {
    // Summing per step is what makes a full turn measurable: comparing only the start and end
    // poses would read 360 degrees as 0.
    float total = 0;
    // Adding 0.5 rounds to the nearest step, so 1.0 s gives 50 steps even if the division lands
    // just under 50.
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
      const cr::Quaternion before = wheel.localRotation();
      world_.Steps(1);
      // Inverse of the old pose times the new one gives the step's turn in the wheel's own frame,
      // so a wheel that starts out turned measures the same.
      const cr::Quaternion delta = glm::inverse(before) * wheel.localRotation();
      // At 360 degrees a second one step is 7.2 degrees.
      const float angle = 2 * std::atan2(glm::length(cr::Vector3(delta.x, delta.y, delta.z)), delta.w);
      const float sign = delta.x >= 0 ? 1.f : -1.f;
      EXPECT_NEAR(std::fabs(delta.x), glm::length(cr::Vector3(delta.x, delta.y, delta.z)), 1e-4) << "about x only";
      total += sign * angle * 57.29578f;
    }
    return total;
  }
  cr::Transform& wheel(const char* path) { return world_.Object(path).transform(); }
  GameWorld world_;
};

TEST_F(WheelSpinTest, PedalWheelsTurnAboutTheirOwnXAtTheirRates) {
  struct Case {
    const char* what;
    // The comma operator runs paired handlers left to right, so the last one written is the last
    // pressed.
    std::function<void()> press;
    const char* wheel;
    float degrees;
  } cases[] = {
      {"GameController accelerate", [&] { gc().acelera(); }, "Wheels/A", 360},
      {"GameController brake", [&] { gc().frena(); }, "Wheels/A", -180},
      {"GameController brake, turned wheel", [&] { gc().frena(); }, "Wheels/B", -180},
      {"accelerate then brake: brake wins", [&] { gc().acelera(), gc().frena(); }, "Wheels/A", -180},
      {"brake then release: nothing", [&] { gc().frena(), gc().nada(); }, "Wheels/A", 0},
  };
  for (const auto& c : cases) {
    gr().nada();
    c.press();
    EXPECT_NEAR(TurnAboutOwnX(wheel(c.wheel), 1.0), c.degrees, 0.5) << c.what;
    gc().nada();
  }
  struct RuedaCase {
    const char* what;
    std::function<void()> press;
    float degrees;
  } ruedas[] = {
      {"giraRueda accelerate", [&] { gr().acelera(); }, 360},
      {"giraRueda brake is as fast as accelerate", [&] { gr().frena(); }, -360},
      {"giraRueda brake then accelerate: accelerate wins", [&] { gr().frena(), gr().acelera(); }, 360},
      {"giraRueda accelerate then release", [&] { gr().acelera(), gr().nada(); }, 0},
  };
  for (const auto& c : ruedas) {
    c.press();
    EXPECT_NEAR(TurnAboutOwnX(wheel("Wheels/B"), 1.0), c.degrees, 0.5) << c.what;
    gr().nada();
  }
  EXPECT_FALSE(gr().spinning());
  EXPECT_FALSE(gr().spinningBack());
}

TEST_F(WheelSpinTest, RotacionRelojSetsEveryPresentWheelToOneAngleThatFallsWithAccelerate) {
  // Created: an unrotated holder gives (0, -90, 0), and the shared flag is cleared.
  EXPECT_FALSE(rotacion_reloj::puedeGirar);
  EXPECT_FLOAT_EQ(clock().spinAngle(), 0);
  struct Case {
    const char* what;
    std::function<void()> press;
    float change;
  } cases[] = {
      {"accelerate", [&] { clock().girar(); }, -360},
      {"brake", [&] { clock().frenar(); }, 360},
      {"accelerate then brake: brake wins", [&] { clock().girar(), clock().frenar(); }, 360},
      {"brake then accelerate released: stops", [&] { clock().frenar(), clock().cancelGiro(); }, 0},
      {"accelerate then brake released: stops", [&] { clock().girar(), clock().cancelFrenar(); }, 0},
  };
  for (const auto& c : cases) {
    const float before = clock().spinAngle();
    c.press();
    world_.Seconds(1.0);
    // The angle is not wrapped at a full turn: it runs 0, -360, 0, 360 over the first three cases.
    EXPECT_NEAR(clock().spinAngle() - before, c.change, 0.01) << c.what;
    // Also ends an acceleration, as the last case shows, so this one call resets every case.
    clock().cancelFrenar();
  }
  clock().girar();
  world_.Steps(1);
  const cr::Quaternion expected = cr::EulerToQuaternion({0, -90, clock().spinAngle()});
  // The dot product's absolute value is used because q and -q are the same rotation.
  for (const char* w : {"Clock/TD", "Clock/DI"})
    EXPECT_NEAR(std::fabs(glm::dot(wheel(w).localRotation(), expected)), 1, 1e-5) << w;
  EXPECT_NEAR(std::fabs(glm::dot(wheel("Clock/TI").localRotation(), cr::EulerToQuaternion({10, 0, 0}))), 1, 1e-5)
      << "a wheel not listed is left alone";
}

}  // namespace
}  // namespace crtest
