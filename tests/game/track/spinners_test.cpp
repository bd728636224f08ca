// The cosmetic spinners: their rates after half a second, the missing wheel references and the pause.
#include <gtest/gtest.h>

#include "game/vehicle/girar_rueda.h"
#include "game/vehicle/girar_ruedas_ia.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

// The same orientation, whichever sign the quaternion has.
::testing::AssertionResult SameRotation(const cr::Quaternion& a, const cr::Quaternion& b) {
  const float d = std::fabs(glm::dot(a, b));
  if (d > 1 - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ (|dot| " << d << ")";
}

cr::Quaternion Euler(float x, float y, float z) { return cr::EulerToQuaternion({x, y, z}); }

class SpinnersTest : public ::testing::Test {
 protected:
  SpinnersTest() : world_({TrackFixtures()}) { EXPECT_EQ(world_.Load("scenes/spinners.json"), ""); }
  cr::Quaternion R(const std::string& path) { return world_.Object(path).transform().localRotation(); }
  GameWorld world_;
};

TEST_F(SpinnersTest, RatesAfterHalfASecond) {
  world_.Seconds(0.5);
  EXPECT_FLOAT_EQ(world_.Object("Wheel").GetComponent<GirarRueda>()->spinAngle(), 180);
  EXPECT_FLOAT_EQ(world_.Object("Opponent").GetComponent<GirarRuedasIA>()->spinAngle(), -180);
  struct Case {
    const char* path;
    cr::Quaternion expected;
  } cases[] = {
      {"Wheel", Euler(0, 0, 180)},                 // +360 per second about its own z
      {"SteeredWheel", Euler(0, 30, 180)},         // its own z, with the steering kept
      {"Tube", Euler(0, 0, 45)},                   // `speed` 90 per second
      {"StillTube", Euler(0, 0, 0)},               // speed 0 by default: it stays put
      {"Opponent/Wheel RR", Euler(0, -90, -180)},  // -360 per second, at the holder's y - 90
      {"Opponent/Wheel FL", Euler(0, -90, -180)},
      {"Opponent/Wheel RL", Euler(0, -90, 0)},  // no reference: left alone
      {"Opponent/Wheel FR", Euler(0, -90, 0)},
  };
  for (const auto& c : cases) EXPECT_TRUE(SameRotation(R(c.path), c.expected)) << c.path;
}

TEST_F(SpinnersTest, APartTurnShowsTheDirectionOfEachSpin) {
  world_.Steps(10);  // 0.2 s
  EXPECT_TRUE(SameRotation(R("Wheel"), Euler(0, 0, 72)));
  EXPECT_TRUE(SameRotation(R("SteeredWheel"), Euler(0, 30, 72)));
  EXPECT_TRUE(SameRotation(R("Opponent/Wheel RR"), Euler(0, -90, -72)));
  EXPECT_TRUE(SameRotation(R("Tube"), Euler(0, 0, 18)));
}

TEST_F(SpinnersTest, NothingTurnsWhileTheGameIsPaused) {
  world_.Seconds(0.25);
  const cr::Quaternion wheel = R("Wheel"), tube = R("Tube"), opponent = R("Opponent/Wheel RR");
  world_.rt().time.timeScale = 0;
  world_.Seconds(2);
  EXPECT_TRUE(SameRotation(R("Wheel"), wheel));
  EXPECT_TRUE(SameRotation(R("Tube"), tube));
  EXPECT_TRUE(SameRotation(R("Opponent/Wheel RR"), opponent));
}

TEST_F(SpinnersTest, AWheelKeepsSpinningSmoothlyPastAFullTurn) {
  // Three and a half turns: the angle read back each frame never flips the wheel over.
  for (int i = 0; i < 175; ++i) {
    world_.Steps(1);
    const float z = 360 * 0.02f * static_cast<float>(i + 1);
    ASSERT_TRUE(SameRotation(R("SteeredWheel"), Euler(0, 30, z))) << "frame " << i;
  }
}

}  // namespace
}  // namespace crtest
