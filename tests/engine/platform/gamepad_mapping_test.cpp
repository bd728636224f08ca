/*
 * Feeds raw stick and trigger readings through cr::MapGamepad from one table and compares both
 * resulting axes to within 1e-5.
 */
#include "engine/platform/gamepad_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(GamepadMapping, SticksAndTriggersBecomeTheAxes) {
  struct Case {
    const char* what;
    cr::GamepadSticks sticks;
    float horizontal, vertical;
  };
  // Expected fractions rescale what lies past a dead zone, 0.18 for the stick and 0.05 for a
  // trigger: 0.59 gives 0.41 / 0.82 = 0.5. When both are past full travel and oppose each other,
  // the trigger's sign is expected.
  const Case cases[] = {
      {"resting", {0.05f, -0.1f, 0.02f, 0.0f}, 0, 0},
      {"full right, full throttle", {1, 0, 0, 1}, 1, 1},
      {"full left, full brake", {-1, 0, 1, 0}, -1, -1},
      {"stick pushed up drives", {0, -1, 0, 0}, 0, 1},
      {"stick pulled down reverses", {0, 1, 0, 0}, 0, -1},
      {"both triggers cancel, stick decides", {0, -0.6f, 1, 1}, 0, (0.6f - 0.18f) / 0.82f},
      {"harder of stick and trigger wins", {0, 0.5f, 0, 0.9f}, 0, (0.9f - 0.05f) / 0.95f},
      {"halfway past the dead zone", {0.59f, 0, 0, 0}, 0.5f, 0},
      {"past full travel reads full", {1.7f, 3, 0, 2}, 1, 1},
      {"past full travel the other way", {-4, -2, 9, 0}, -1, -1},
  };
  for (const Case& c : cases) {
    cr::GamepadAxes a = cr::MapGamepad(c.sticks);
    EXPECT_NEAR(a.horizontal, c.horizontal, 1e-5f) << c.what;
    EXPECT_NEAR(a.vertical, c.vertical, 1e-5f) << c.what;
  }
}

}  // namespace
