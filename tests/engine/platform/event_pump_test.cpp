// SDL's events, as a real window receives them, reaching the runtime: two fingers holding two touch
// controls at once, the mouse clicking, keys and focus navigation, and everything let go when the window
// loses focus.
#include "engine/platform/event_pump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/device/window_device.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/window.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_axis_button.h"
#include "engine/ui/ui_focus.h"
#include "tests/support/window_test_support.h"

namespace {

class EventPumpTest : public crtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    window = cr::Window::Open({1280, 720, "event test", false}, error);
    ASSERT_TRUE(window) << error;
    runtime = std::make_unique<cr::Runtime>(cr::RuntimeConfig{.assetRoots = {}, .seed = 1, .echoLog = false});
    auto owned = std::make_unique<cr::WindowDevice>(runtime->log);
    device = owned.get();
    runtime->SetDevice(std::move(owned));
    auto scene = std::make_unique<cr::Scene>(*runtime, "Pads");
    cr::GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<cr::Canvas>();
    steer = &Element(*scene, canvas, "Steer", {-400, -200}).AddComponent<cr::TouchAxisButton>();
    steer->axisName = "Horizontal";
    pedal = &Element(*scene, canvas, "Pedal", {400, -200}).AddComponent<cr::TouchAxisButton>();
    pedal->axisName = "Vertical";
    play = &Element(*scene, canvas, "Play", {0, 100}).AddComponent<cr::Button>();
    play->onClick.listeners.push_back([this] { ++clicks; });
    runtime->scenes.SetActiveScene(std::move(scene));
    gamepads = std::make_unique<cr::Gamepads>(*runtime);
    pump = std::make_unique<cr::EventPump>(*runtime, *window, *gamepads, *device);
    Frame();  // the window's own first events
  }
  void TearDown() override {
    pump.reset();
    gamepads.reset();
    runtime.reset();
    window.reset();
  }

  // An element 200 x 200 canvas units around `centre` (from the screen's middle, y up).
  static cr::GameObject& Element(cr::Scene& scene, cr::GameObject& parent, const char* name, cr::Vector2 centre) {
    cr::GameObject& o = scene.CreateObject(name, &parent.transform());
    auto& rt = o.AddComponent<cr::RectTransform>();
    rt.anchoredPosition = centre;
    rt.sizeDelta = {200, 200};
    o.AddComponent<cr::Image>();
    return o;
  }
  // Screen fractions of a canvas point given from the middle, as SDL's touch events carry them.
  static cr::Vector2 Fraction(cr::Vector2 fromMiddle) {
    return {(640 + fromMiddle.x) / 1280, (360 - fromMiddle.y) / 720};
  }

  void Finger(Uint32 type, SDL_FingerID finger, cr::Vector2 fromMiddle) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    cr::Vector2 f = Fraction(fromMiddle);
    e.tfinger.x = f.x;
    e.tfinger.y = f.y;
    SDL_PushEvent(&e);
  }
  void Mouse(Uint32 type, cr::Vector2 fromMiddle) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(640 + fromMiddle.x);
    e.button.y = static_cast<Sint32>(360 - fromMiddle.y);
    SDL_PushEvent(&e);
  }
  void Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window->id();
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void Frame() {
    ASSERT_TRUE(pump->Pump());
    runtime->Frame(0.1);
  }

  std::unique_ptr<cr::Window> window;
  std::unique_ptr<cr::Runtime> runtime;
  cr::WindowDevice* device = nullptr;
  std::unique_ptr<cr::Gamepads> gamepads;
  std::unique_ptr<cr::EventPump> pump;
  cr::TouchAxisButton* steer = nullptr;
  cr::TouchAxisButton* pedal = nullptr;
  cr::Button* play = nullptr;
  int clicks = 0;
};

TEST_F(EventPumpTest, TwoFingersHoldTwoControlsAtOnce) {
  Finger(SDL_FINGERDOWN, 11, {-400, -200});
  Finger(SDL_FINGERDOWN, 12, {400, -200});
  Frame();
  EXPECT_TRUE(steer->held());
  EXPECT_TRUE(pedal->held());
  EXPECT_GT(runtime->input.GetAxis("Horizontal"), 0);
  EXPECT_GT(runtime->input.GetAxis("Vertical"), 0);

  Finger(SDL_FINGERUP, 11, {-400, -200});  // the steering finger lifts; the pedal stays down
  Frame();
  EXPECT_FALSE(steer->held());
  EXPECT_TRUE(pedal->held());
  Finger(SDL_FINGERUP, 12, {400, -200});
  Frame();
  EXPECT_FALSE(pedal->held());
}

TEST_F(EventPumpTest, MouseClicksAndKeysReachTheRuntime) {
  Mouse(SDL_MOUSEBUTTONDOWN, {0, 100});
  Frame();
  EXPECT_TRUE(play->isPressed());
  Mouse(SDL_MOUSEBUTTONUP, {0, 100});
  Frame();
  EXPECT_EQ(clicks, 1);

  Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(pump->Pump());
  EXPECT_TRUE(runtime->input.GetKeyDown(cr::Key::Escape));
  runtime->Frame(0.1);
  Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(pump->Pump());
  EXPECT_TRUE(runtime->input.BackPressed());
  runtime->Frame(0.1);

  // Tab focuses the only button, Enter clicks it.
  Key(SDL_KEYDOWN, SDL_SCANCODE_TAB);
  Key(SDL_KEYUP, SDL_SCANCODE_TAB);
  Frame();
  EXPECT_EQ(runtime->activeScene()->Service<cr::UiFocus>().focused(), play);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Key(SDL_KEYUP, SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventPumpTest, LosingFocusLetsGoOfEverything) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  Finger(SDL_FINGERDOWN, 21, {400, -200});
  Mouse(SDL_MOUSEBUTTONDOWN, {0, 100});
  Frame();
  ASSERT_TRUE(runtime->input.GetKey(cr::Key::W));
  ASSERT_TRUE(pedal->held());
  ASSERT_TRUE(play->isPressed());

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window->id();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_FALSE(runtime->input.GetKey(cr::Key::W));
  EXPECT_FALSE(pedal->held());
  EXPECT_FALSE(play->isPressed());
  EXPECT_EQ(clicks, 0);  // a press let go by focus loss is no click
}


// A pad plugged in while the game runs drives at once, and one pulled out lets go of the axes.
TEST_F(EventPumpTest, AGamepadPluggedInMidGameDrivesAtOnceAndLetsGoWhenPulledOut) {
  ASSERT_EQ(gamepads->count(), 0u);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);  // the test's own handle, to move the virtual stick
  ASSERT_TRUE(stick) << SDL_GetError();
  Frame();  // the "added" event
  ASSERT_EQ(gamepads->count(), 1u);

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frame();
  EXPECT_GT(runtime->input.GetAxis("Horizontal"), 0.9f);
  EXPECT_GT(runtime->input.GetAxis("Vertical"), 0.9f);
  // Its B is the back key.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  Frame();
  EXPECT_TRUE(runtime->input.GetKey(cr::Key::Escape));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
  Frame();
  EXPECT_FALSE(runtime->input.GetKey(cr::Key::Escape));
  // X, Y and the shoulders are keys of their own, which the player may bind to driving.
  const std::pair<int, cr::Key> spare[] = {{SDL_CONTROLLER_BUTTON_X, cr::Key::PadX},
                                           {SDL_CONTROLLER_BUTTON_Y, cr::Key::PadY},
                                           {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, cr::Key::PadLeftShoulder},
                                           {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, cr::Key::PadRightShoulder}};
  for (const auto& [button, key] : spare) {
    SDL_JoystickSetVirtualButton(stick, button, 1);
    Frame();
    EXPECT_TRUE(runtime->input.GetKey(key)) << cr::KeyName(key);
    SDL_JoystickSetVirtualButton(stick, button, 0);
    Frame();
    EXPECT_FALSE(runtime->input.GetKey(key)) << cr::KeyName(key);
  }

  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Frame();
  EXPECT_EQ(gamepads->count(), 0u);
  EXPECT_EQ(runtime->input.GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(runtime->input.GetAxis("Vertical"), 0.f);
}

}  // namespace
