/*
 * Checks that a held on-screen button moves an input axis toward its value at one speed and back
 * to zero at another. Pointer events change the held state, and the frames that follow move the
 * axis, so the tests alternate between the two.
 */
#include "engine/ui/touch_axis_button.h"

#include <gtest/gtest.h>

#include "tests/support/ui_fixture.h"

namespace {

class TouchAxisButtonTest : public crtest::UiFixture {
 protected:
  cr::TouchAxisButton& MakeAxisButton(float axisValue, float response, float back) {
    cr::GameObject& canvas = MakeCanvas("Canvas");
    cr::GameObject& o = MakeElement("brake", canvas, {0, 0}, {200, 200});
    auto& b = o.AddComponent<cr::TouchAxisButton>();
    b.axisName = "Vertical";
    b.axisValue = axisValue;
    b.responseSpeed = response;
    b.returnSpeed = back;
    return b;
  }
  float Vertical() const { return runtime.input.GetAxis("Vertical"); }
  void Frames(int n) {
    // At 0.1 s a frame, the axis moves by a tenth of the speed each time.
    for (int i = 0; i < n; ++i) runtime.Frame(0.1);
  }
};

TEST_F(TouchAxisButtonTest, MovesTowardItsValueWhileHeldAndBackOnRelease) {
  MakeAxisButton(-1, 2, 4);
  Frames(1);
  EXPECT_EQ(Vertical(), 0.f);

  runtime.PointerDown(1, Screen(640, 360));
  Frames(3);
  EXPECT_NEAR(Vertical(), -0.6f, 1e-5f);  // 2 per second
  // Six frames at 2 per second would reach -1.2, so the axis has to stop at -1.
  Frames(3);
  EXPECT_NEAR(Vertical(), -1.f, 1e-5f);  // and no further

  runtime.PointerUp(1, Screen(640, 360));
  Frames(1);
  EXPECT_NEAR(Vertical(), -0.6f, 1e-5f);  // back at 4 per second
  // The steps of 0.4 go from -0.6 to -0.2 and would then overshoot to 0.2, so the return has to
  // stop exactly at zero.
  Frames(2);
  EXPECT_EQ(Vertical(), 0.f);
}

TEST_F(TouchAxisButtonTest, KeepsWorkingWhileTheGameIsPaused) {
  MakeAxisButton(1, 3, 3);
  // The axis must follow real frame time, because scaled time stands still here.
  runtime.time.timeScale = 0;
  runtime.PointerDown(1, Screen(640, 360));
  Frames(2);
  EXPECT_NEAR(Vertical(), 0.6f, 1e-5f);
}

TEST_F(TouchAxisButtonTest, TwoFingersReleaseOnlyWhenBothLift) {
  cr::TouchAxisButton& b = MakeAxisButton(1, 10, 10);
  runtime.PointerDown(1, Screen(640, 360));
  runtime.PointerDown(2, Screen(650, 370));
  runtime.PointerUp(1, Screen(640, 360));
  Frames(2);
  EXPECT_TRUE(b.held());
  EXPECT_FLOAT_EQ(Vertical(), 1.f);
  runtime.PointerUp(2, Screen(650, 370));
  EXPECT_FALSE(b.held());
}

TEST_F(TouchAxisButtonTest, DisablingLetsGoOfTheAxisAtOnce) {
  cr::TouchAxisButton& b = MakeAxisButton(1, 10, 1);
  runtime.PointerDown(1, Screen(640, 360));
  Frames(2);
  EXPECT_FLOAT_EQ(Vertical(), 1.f);

  b.gameObject().SetActive(false);  // e.g. the race controls are hidden for the result panel
  // No frame has run since the object was hidden, and at a return speed of 1 a gradual release
  // would still read near 1.
  EXPECT_EQ(Vertical(), 0.f);
  b.gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(Vertical(), 0.f) << "the old press does not come back with the object";

  scene().Destroy(b.gameObject());
  Frames(1);
  EXPECT_EQ(Vertical(), 0.f);
}

// A scene may give a button any value: the axis it drives still reads -1..1.
TEST_F(TouchAxisButtonTest, AValueBeyondFullTravelDrivesTheAxisToItsEnd) {
  for (float value : {5.f, -1e38f}) {
    cr::TouchAxisButton& b = MakeAxisButton(value, 1e38f, 1e38f);
    runtime.PointerDown(1, Screen(640, 360));
    Frames(2);
    EXPECT_EQ(Vertical(), value > 0 ? 1.f : -1.f) << value;
    runtime.PointerUp(1, Screen(640, 360));
    Frames(3);
    EXPECT_EQ(Vertical(), 0.f) << value;
    // The next round builds another button in the same place on the same axis, so this one has to
    // be gone first.
    scene().Destroy(b.gameObject());
    Frames(1);
  }
}

}  // namespace
