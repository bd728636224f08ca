/*
 * Drives a WindowDevice by hand, with a clock the test sets and callbacks for rumble and screen
 * capture. Toasts are checked by moving the clock, while vibration and capture are checked both
 * before and after their callback is installed.
 */
#include "engine/device/window_device.h"

#include <gtest/gtest.h>

namespace {

class WindowDeviceTest : public ::testing::Test {
 protected:
  double now = 100;
  cr::Logger log;
  // The device reads the time through this callback, so assigning to now moves its clock without
  // any waiting.
  cr::WindowDevice device{log, [this] { return now; }};
};

TEST_F(WindowDeviceTest, ToastShowsForTwoSecondsAndFadesAtTheEnd) {
  EXPECT_FALSE(device.CurrentToast());
  device.ShowToast("No internet connection");
  EXPECT_TRUE(log.Contains("toast: No internet connection"));
  struct Step {
    double at;
    bool showing;
    float opacity;
  };
  // The toast starts at 100 and is gone at exactly 102, not just after it. At 101.85 there is 0.15
  // s left and the opacity is half, which fits an even fade over the last 0.3 s.
  const Step steps[] = {{100, true, 1}, {101.5, true, 1}, {101.85, true, 0.5f}, {102, false, 0}, {130, false, 0}};
  for (const Step& s : steps) {
    now = s.at;
    auto toast = device.CurrentToast();
    ASSERT_EQ(toast.has_value(), s.showing) << s.at;
    if (toast) {
      EXPECT_EQ(toast->text, "No internet connection");
      EXPECT_NEAR(toast->opacity, s.opacity, 1e-4f) << s.at;
    }
  }
  // A new toast replaces the old and starts its own two seconds.
  now = 200;
  device.ShowToast("one");
  now = 201;
  device.ShowToast("two");
  now = 202.5;
  // At 202.5 the first toast would have ended (200 + 2), while the second runs until 203.
  ASSERT_TRUE(device.CurrentToast());
  EXPECT_EQ(device.CurrentToast()->text, "two");
}

TEST_F(WindowDeviceTest, VibrateLogsAndRumblesWhenAPadListens) {
  device.Vibrate(40);  // no pad: only the log line
  EXPECT_TRUE(log.Contains("vibrate 40 ms"));
  std::vector<int> rumbles;
  device.SetRumble([&](int ms) { rumbles.push_back(ms); });
  device.Vibrate(250);
  device.Vibrate(0);
  // The 40 came before the callback was set and the 0 is not passed on, so only 250 arrives.
  EXPECT_EQ(rumbles, std::vector<int>{250});
  EXPECT_TRUE(log.Contains("vibrate 250 ms"));
}

TEST_F(WindowDeviceTest, ScreenFollowsTheWindowAndCaptureNeedsARenderer) {
  device.SetWindowSize({1920, 1080});
  EXPECT_EQ(device.ScreenSize(), cr::Vector2(1920, 1080));
  EXPECT_EQ(device.SafeArea().width, 1920);
  device.SetForceOffline(true);
  EXPECT_FALSE(device.IsInternetAvailable());

  std::string error;
  EXPECT_FALSE(device.CaptureScreen("/tmp/x.png", error));
  EXPECT_FALSE(error.empty());
  // The comma operator fills in the reason and then returns false, and the device must hand both
  // back.
  device.SetCapture([](const std::string& file, std::string& why) { return why = "cannot write " + file, false; });
  EXPECT_FALSE(device.CaptureScreen("/nowhere/x.png", error));
  EXPECT_EQ(error, "cannot write /nowhere/x.png");
}

}  // namespace
