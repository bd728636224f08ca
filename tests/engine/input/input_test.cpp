#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/runtime.h"

namespace {

cr::RuntimeConfig Quiet() {
  cr::RuntimeConfig config;
  config.echoLog = false;
  return config;
}

using cr::Input;
using cr::Key;

// Holds exactly `keys` (pressing and releasing what changed), then runs `frames` frames of 0.1 s.
void HoldFor(Input& input, std::set<Key>& held, const std::set<Key>& keys, int frames) {
  for (Key k : held)
    if (!keys.count(k)) input.KeyEvent(k, false);
  for (Key k : keys)
    if (!held.count(k)) input.KeyEvent(k, true);
  held = keys;
  for (int i = 0; i < frames; ++i) {
    input.BeginFrame(0.1f);
    input.EndFrame();
  }
}

struct AxisStep {
  std::set<Key> keys;
  int frames;
  float vertical;
  float horizontal;
};

struct AxisCase {
  const char* name;
  std::vector<AxisStep> steps;
};

TEST(InputTest, KeyboardAxesRampReturnAndSnap) {
  // 3 units per second at 0.1 s a frame: 0.3 a frame.
  const AxisCase cases[] = {
      {"Up ramps to +1 and stops there", {{{Key::Up}, 1, 0.3f, 0}, {{Key::Up}, 2, 0.9f, 0}, {{Key::Up}, 5, 1, 0}}},
      {"W is Up, S is Down", {{{Key::W}, 2, 0.6f, 0}, {{}, 2, 0, 0}, {{Key::S}, 1, -0.3f, 0}}},
      {"release returns at 3 per second", {{{Key::Up}, 4, 1, 0}, {{}, 1, 0.7f, 0}, {{}, 2, 0.1f, 0}, {{}, 1, 0, 0}}},
      {"reversal snaps through 0", {{{Key::Right}, 2, 0, 0.6f}, {{Key::Left}, 1, 0, -0.3f}}},
      {"reversal from A to D", {{{Key::A}, 5, 0, -1}, {{Key::D}, 2, 0, 0.6f}}},
      {"both opposite keys return to 0",
       {{{Key::Up}, 4, 1, 0}, {{Key::Up, Key::Down}, 1, 0.7f, 0}, {{Key::Up, Key::Down}, 5, 0, 0}}},
      {"W and Up together do not add up", {{{Key::W, Key::Up}, 5, 1, 0}}},
      {"axes are independent", {{{Key::Up, Key::Left}, 2, 0.6f, -0.6f}, {{Key::Left}, 1, 0.3f, -0.9f}}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    std::set<Key> held;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const AxisStep& step = c.steps[i];
      HoldFor(input, held, step.keys, step.frames);
      EXPECT_NEAR(input.GetAxis("Vertical"), step.vertical, 1e-5f);
      EXPECT_NEAR(input.GetAxis("Horizontal"), step.horizontal, 1e-5f);
    }
  }
}

TEST(InputTest, KeyboardAxesRunOnUnscaledTimeWhilePaused) {
  cr::Runtime runtime(Quiet());
  runtime.scenes.SetActiveScene(std::make_unique<cr::Scene>(runtime, "T"));
  runtime.time.timeScale = 0;
  runtime.input.KeyEvent(Key::Down, true);
  runtime.Frame(0.1);
  EXPECT_NEAR(runtime.input.GetAxis("Vertical"), -0.3f, 1e-5f);
}

TEST(InputTest, StrongestSourceWinsAndOverrideBeatsAll) {
  Input input;
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
  EXPECT_EQ(input.GetAxis("NoSuchAxis"), 0);

  int pedal = input.AddAxisSource("Vertical");
  int pad = input.AddAxisSource("Vertical");
  int steer = input.AddAxisSource("Horizontal");
  input.SetAxisSource(pedal, 0.5f);
  input.SetAxisSource(steer, -0.8f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.8f);

  // The keyboard is one more source: the strongest value wins, whatever its sign.
  input.KeyEvent(Key::Down, true);
  for (int i = 0; i < 3; ++i) input.BeginFrame(0.1f);
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.9f, 1e-5f);
  input.SetAxisSource(pad, 1.f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.f);

  input.SetAxisOverride("Vertical", 0.2f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.2f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.8f);  // the override is per axis
  input.SetAxisOverride("Vertical", 0.f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.f);  // an override of 0 still holds the axis at 0
  input.ClearAxisOverride("Vertical");
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.f);

  input.RemoveAxisSource(pad);
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.9f, 1e-5f);
  input.SetAxisSource(pad, 1.f);  // a removed source stays removed
  EXPECT_NEAR(input.GetAxis("Vertical"), -0.9f, 1e-5f);
  input.RemoveAxisSource(pad);  // twice is harmless
  input.RemoveAxisSource(steer);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.f);
}

// A gamepad, a touch button and the driver all set axes through a source or the override; whatever they
// send, the game reads -1..1 and never NaN.
TEST(InputTest, EverySourceAndTheOverrideAreHeldToMinusOneToOne) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float sent, read;
  } cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-2, -1}, {1e38f, 1}, {-1e38f, -1}, {inf, 1}, {-inf, -1}, {nan, 0}, {-0.f, 0}};
  for (const auto& c : cases) {
    Input input;
    const int source = input.AddAxisSource("Horizontal");
    input.SetAxisSource(source, c.sent);
    EXPECT_EQ(input.GetAxis("Horizontal"), c.read) << "source sent " << c.sent;
    input.SetAxisOverride("Vertical", c.sent);
    EXPECT_EQ(input.GetAxis("Vertical"), c.read) << "override of " << c.sent;
  }
  // A NaN from one source never hides another source's value.
  Input input;
  const int broken = input.AddAxisSource("Horizontal");
  const int pad = input.AddAxisSource("Horizontal");
  input.SetAxisSource(pad, -0.5f);
  input.SetAxisSource(broken, nan);
  EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f);
}

TEST(InputTest, KeyDownHeldAndUpLastOneFrame) {
  Input input;
  input.KeyEvent(Key::Space, true);
  input.BeginFrame(0.016f);
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  input.EndFrame();

  input.KeyEvent(Key::Space, true);  // auto-repeat while held
  input.BeginFrame(0.016f);
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.EndFrame();

  input.KeyEvent(Key::Space, false);
  input.BeginFrame(0.016f);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  input.EndFrame();
  EXPECT_FALSE(input.GetKeyUp(Key::Space));

  // A tap inside one frame still shows both its down and its up in that frame.
  input.KeyEvent(Key::Return, true);
  input.KeyEvent(Key::Return, false);
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  EXPECT_TRUE(input.GetKeyUp(Key::Return));
  EXPECT_FALSE(input.GetKey(Key::Return));

  // A release without a press is not a release.
  input.EndFrame();
  input.KeyEvent(Key::Tab, false);
  EXPECT_FALSE(input.GetKeyUp(Key::Tab));
  input.KeyEvent(Key::Unknown, true);
  EXPECT_FALSE(input.GetKey(Key::Unknown));
}

TEST(InputTest, BackIsEscapeOrAndroidBackReleasedThisFrame) {
  for (Key back : {Key::Escape, Key::AndroidBack}) {
    SCOPED_TRACE(cr::KeyName(back));
    Input input;
    input.KeyEvent(back, true);
    EXPECT_FALSE(input.BackPressed());  // held is not yet pressed
    input.EndFrame();
    input.KeyEvent(back, false);
    EXPECT_TRUE(input.BackPressed());
    input.EndFrame();
    EXPECT_FALSE(input.BackPressed());
  }
  Input input;
  input.KeyEvent(Key::Backspace, true);
  input.KeyEvent(Key::Backspace, false);
  EXPECT_FALSE(input.BackPressed());
}

TEST(InputTest, BlockedInputDropsKeysWithoutFakeReleases) {
  Input input;
  input.KeyEvent(Key::Up, true);
  for (int i = 0; i < 5; ++i) input.BeginFrame(0.1f);
  input.EndFrame();

  input.SetBlocked(true);  // a full-screen ad opens while Up is held
  EXPECT_FALSE(input.GetKey(Key::Up));
  EXPECT_FALSE(input.GetKeyUp(Key::Up));
  input.BeginFrame(0.1f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.f) << "no axis reaches the game under an ad";
  input.SetAxisOverride("Vertical", 1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.f);
  input.ClearAxisOverride("Vertical");

  input.KeyEvent(Key::Escape, true);  // Escape dismisses the ad...
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  input.SetBlocked(false);
  input.KeyEvent(Key::Escape, false);  // ...and its release afterwards is not a back press in the game
  input.KeyEvent(Key::Up, false);
  EXPECT_FALSE(input.BackPressed());
  EXPECT_FALSE(input.GetKeyUp(Key::Up));
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.7f, 1e-5f) << "the axis eased off under the ad";

  input.KeyEvent(Key::Escape, true);
  input.KeyEvent(Key::Escape, false);
  EXPECT_TRUE(input.BackPressed());
}

// The UI reads every stroke in order, also under an ad, and a focus loss lets go of what the player held
// with strokes that say so, while the game sees plain releases only of what it saw pressed.
TEST(InputTest, StrokesKeepTheFrameInOrderAlsoWhileBlocked) {
  using cr::KeyStroke;
  Input input;
  input.KeyEvent(KeyStroke{Key::Tab, true, false, true});
  input.KeyEvent(KeyStroke{Key::Tab, true, true, true});  // an auto-repeat: a stroke, not a second down
  input.KeyEvent(Key::Tab, false);
  ASSERT_EQ(input.strokes().size(), 3u);
  EXPECT_TRUE(input.strokes()[0].shift);
  EXPECT_TRUE(input.strokes()[1].repeat);
  EXPECT_FALSE(input.strokes()[2].down);
  EXPECT_TRUE(input.GetKeyDown(Key::Tab));
  input.EndFrame();
  EXPECT_TRUE(input.strokes().empty());

  input.KeyEvent(Key::Up, true);
  input.SetBlocked(true);
  input.KeyEvent(Key::Return, true);
  EXPECT_FALSE(input.GetKeyDown(Key::Return));
  ASSERT_EQ(input.strokes().size(), 2u);
  EXPECT_EQ(input.strokes()[1].key, Key::Return);
  input.EndFrame();

  input.ReleaseAll();  // the window loses focus with Up and Return held
  std::set<Key> cancelled;
  for (const KeyStroke& s : input.strokes()) {
    EXPECT_FALSE(s.down);
    EXPECT_TRUE(s.cancelled);
    cancelled.insert(s.key);
  }
  EXPECT_EQ(cancelled, (std::set<Key>{Key::Up, Key::Return}));
  EXPECT_FALSE(input.GetKeyUp(Key::Return)) << "the game never saw it go down";
  input.SetBlocked(false);
  input.EndFrame();
  input.KeyEvent(Key::Up, true);
  input.ReleaseAll();
  EXPECT_TRUE(input.GetKeyUp(Key::Up)) << "a key the game saw held is released for it";
}

TEST(InputTest, TheLastDeviceFollowsKeysPadsAndPointers) {
  cr::Runtime runtime(Quiet());
  Input& input = runtime.input;
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::None);
  runtime.PointerDown(0, {10, 10});
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Pointer);
  input.KeyEvent(Key::W, true);
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Keyboard);
  runtime.PointerUp(0, {10, 10});
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Keyboard) << "only a pointer going down counts";
  input.KeyEvent(Key::PadA, true);
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Gamepad);
  input.KeyEvent(Key::PadA, false);
  input.KeyEvent(Key::W, false);
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Gamepad) << "a release is no new input";
}

// A full-screen ad closing while a key is still held on the device: the key counts as held again at once
// (the throttle held through the ad drives on), whether it was pressed before the ad or during it; a key let
// go during the ad is not held; and letting go of a key held through the ad is no "released this frame".
TEST(InputTest, AKeyHeldWhenTheBlockEndsCountsAsHeld) {
  Input input;
  input.KeyEvent(Key::Up, true);
  input.EndFrame();
  input.SetBlocked(true);
  input.KeyEvent(Key::Right, true);  // pressed under the ad
  input.KeyEvent(Key::A, true);
  input.KeyEvent(Key::A, false);  // pressed and let go under the ad
  input.KeyEvent(Key::Escape, true);
  EXPECT_FALSE(input.GetKey(Key::Up));
  input.SetBlocked(false);
  EXPECT_TRUE(input.GetKey(Key::Up));
  EXPECT_TRUE(input.GetKey(Key::Right));
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKeyDown(Key::Up)) << "the press was before the ad, not now";
  input.BeginFrame(0.2f);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.6f, 1e-5f) << "the throttle works without a new press";
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-5f);
  input.EndFrame();
  input.KeyEvent(Key::Escape, false);
  EXPECT_FALSE(input.BackPressed()) << "the back key that closed the ad does not go back in the game";
  input.KeyEvent(Key::Up, false);
  EXPECT_FALSE(input.GetKey(Key::Up));
  input.EndFrame();
  input.KeyEvent(Key::Escape, true);
  input.KeyEvent(Key::Escape, false);
  EXPECT_TRUE(input.BackPressed()) << "a new press and release is a back press again";
}

TEST(InputTest, KeyNamesRoundTrip) {
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key key = static_cast<Key>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(cr::KeyFromName(cr::KeyName(key)), key);
  }
  EXPECT_EQ(cr::KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(cr::KeyFromName("AndroidBack"), Key::AndroidBack);
  EXPECT_EQ(cr::KeyFromName("F11"), Key::F11);
  EXPECT_EQ(cr::KeyFromName("PadA"), Key::PadA);
  EXPECT_EQ(cr::KeyFromName("Esc"), Key::Unknown);
  EXPECT_EQ(cr::KeyFromName(""), Key::Unknown);
  EXPECT_STREQ(cr::KeyName(Key::Unknown), "Unknown");
}

}  // namespace
