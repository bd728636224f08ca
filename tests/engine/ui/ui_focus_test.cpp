// Keyboard and gamepad navigation over the scene's buttons.
#include "engine/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/touch_axis_button.h"
#include "tests/support/ui_fixture.h"

namespace {

using cr::Button;

class UiFocusTest : public crtest::UiFixture {
 protected:
  //   [Left]  [Right]      on the top row
  //       [Bottom]
  void SetUp() override {
    cr::GameObject& canvas = MakeCanvas("Canvas");
    left = &MakeButton("Left", canvas, {-200, 100});
    right = &MakeButton("Right", canvas, {200, 100});
    bottom = &MakeButton("Bottom", canvas, {0, -150});
  }
  Button& MakeButton(const std::string& name, cr::GameObject& parent, cr::Vector2 centre) {
    Button& b = MakeElement(name, parent, centre, {160, 80}).AddComponent<Button>();
    b.onClick.listeners.push_back([this, name] { ++clicks[name]; });
    return b;
  }
  void Click() {
    focus.Press();
    focus.Release();
  }
  // Key strokes as the platform delivers them, through a whole frame of the runtime.
  void Strokes(std::initializer_list<cr::KeyStroke> strokes) {
    for (const cr::KeyStroke& s : strokes) runtime.input.KeyEvent(s);
    runtime.Frame(1.0 / 60);
  }
  void Tap(cr::Key key) { Strokes({{key, true}, {key, false}}); }

  cr::UiFocus& focus = scene().Service<cr::UiFocus>();
  Button* left = nullptr;
  Button* right = nullptr;
  Button* bottom = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(UiFocusTest, TabWalksTheButtonsInDrawOrderAndWraps) {
  EXPECT_EQ(focus.focused(), nullptr);
  const Button* order[] = {left, right, bottom, left};
  for (const Button* want : order) {
    focus.Next();
    EXPECT_EQ(focus.focused(), want);
  }
  focus.Next(true);
  EXPECT_EQ(focus.focused(), bottom);
}

TEST_F(UiFocusTest, DpadMovesToTheNearestButtonThatWay) {
  focus.Next();  // Left
  focus.Move({1, 0});
  EXPECT_EQ(focus.focused(), right);
  focus.Move({1, 0});  // nothing further right: stays
  EXPECT_EQ(focus.focused(), right);
  focus.Move({0, 1});  // screen y grows downwards
  EXPECT_EQ(focus.focused(), bottom);
  focus.Move({-1, 0});  // up and to the left is still leftwards
  EXPECT_EQ(focus.focused(), left);
  focus.Move({0, -1});  // nothing above the top row
  EXPECT_EQ(focus.focused(), left);
}

TEST_F(UiFocusTest, FirstPressShowsTheFocusThenPressesClick) {
  Click();
  EXPECT_EQ(focus.focused(), left);
  EXPECT_TRUE(clicks.empty());
  focus.Press();
  EXPECT_TRUE(left->isPressed());
  focus.Release();
  EXPECT_FALSE(left->isPressed());
  EXPECT_EQ(clicks["Left"], 1);
}

TEST_F(UiFocusTest, NoClickWhenTheButtonWentAwayOrTheUiIsBlocked) {
  focus.Next();
  focus.Press();
  left->interactable = false;  // switched off while held
  focus.Release();
  EXPECT_EQ(clicks["Left"], 0);
  EXPECT_EQ(focus.focused(), nullptr);

  focus.Next();  // moves on to the next clickable one
  EXPECT_EQ(focus.focused(), right);
  events().SetBlocked(true);  // a full-screen ad is up
  Click();
  focus.Next();
  EXPECT_EQ(focus.focused(), right);
  EXPECT_EQ(clicks["Right"], 0);
  events().SetBlocked(false);

  focus.Press();
  focus.Cancel();  // the window lost focus mid-press
  focus.Release();
  EXPECT_EQ(clicks["Right"], 0);
  EXPECT_FALSE(right->isPressed());

  scene().Destroy(right->gameObject());
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(focus.focused(), nullptr);
  Click();  // shows the focus again, on what is left
  EXPECT_EQ(focus.focused(), bottom);
}

TEST_F(UiFocusTest, AnOpenPopUpKeepsTheFocusOffWhatItCovers) {
  focus.Next();  // Left
  // A pop-up: a backdrop over the whole canvas with one button of its own.
  cr::GameObject& popup = MakeElement("Popup", *left->gameObject().parent(), {0, 0}, {1280, 720});
  Button& ok = MakeButton("Ok", popup, {0, 0});
  EXPECT_EQ(focus.focused(), nullptr) << "the focused button is covered now";
  for (int i = 0; i < 3; ++i) {
    focus.Next();
    EXPECT_EQ(focus.focused(), &ok);
  }
  Click();
  EXPECT_EQ(clicks["Ok"], 1);
  EXPECT_EQ(clicks["Left"], 0);
  popup.SetActive(false);
  focus.Next();
  EXPECT_EQ(focus.focused(), left);
}

// The keys reach the focus from the frame's strokes: Tab and Shift+Tab, the arrows and the d-pad, Enter and
// pad A, auto-repeats stepping on, and a press let go by a lost window focus that clicks nothing.
TEST_F(UiFocusTest, TheFramesKeysMoveAndClickTheFocus) {
  struct Step {
    cr::Key key;
    bool shift;
    const Button* want;
  };
  const Step steps[] = {
      {cr::Key::Tab, false, left},       {cr::Key::Tab, false, right},   {cr::Key::Tab, true, left},
      {cr::Key::Down, false, bottom},    {cr::Key::Up, false, left},     {cr::Key::Right, false, right},
      {cr::Key::PadLeft, false, left},   {cr::Key::PadDown, false, bottom}, {cr::Key::PadRight, false, right},
      {cr::Key::PadUp, false, right},    {cr::Key::PadDown, false, bottom},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(cr::KeyName(step.key));
    Strokes({{step.key, true, false, step.shift}, {step.key, false}});
    EXPECT_EQ(focus.focused(), step.want);
  }
  Strokes({{cr::Key::Tab, true}, {cr::Key::Tab, true, true}, {cr::Key::Tab, false}});
  EXPECT_EQ(focus.focused(), right) << "an auto-repeat steps on";

  Tap(cr::Key::Return);
  Tap(cr::Key::PadA);
  EXPECT_EQ(clicks["Right"], 2);
  EXPECT_TRUE(clicks.count("Left") == 0 && clicks.count("Bottom") == 0);

  Strokes({{cr::Key::Return, true}});
  EXPECT_TRUE(right->isPressed());
  runtime.input.ReleaseAll();  // the window lost focus
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(right->isPressed());
  EXPECT_EQ(clicks["Right"], 2);
}

// While the on-screen driving controls can be touched the arrows and the d-pad steer and leave the focus
// alone; a pause panel's backdrop over them gives the arrows back to the focus. Tab works all along.
TEST_F(UiFocusTest, TheArrowsSteerWhileTheDrivingControlsAreInPlay) {
  cr::GameObject& canvas = *left->gameObject().parent();
  cr::GameObject& pedal = MakeElement("Pedal", canvas, {500, -250}, {120, 160});
  pedal.AddComponent<cr::TouchAxisButton>().axisName = "Vertical";
  Tap(cr::Key::Tab);
  ASSERT_EQ(focus.focused(), left);
  for (cr::Key key : {cr::Key::Right, cr::Key::Down, cr::Key::PadRight}) {
    Tap(key);
    EXPECT_EQ(focus.focused(), left) << cr::KeyName(key);
  }
  Tap(cr::Key::Tab);
  EXPECT_EQ(focus.focused(), right);

  cr::GameObject& backdrop = MakeElement("Backdrop", canvas, {0, 0}, {1280, 720});
  Button& resume = MakeButton("Resume", backdrop, {0, 100});
  Button& quit = MakeButton("Quit", backdrop, {0, -100});
  EXPECT_FALSE(focus.DrivingControlsInPlay());
  Tap(cr::Key::Down);
  EXPECT_EQ(focus.focused(), &resume);
  Tap(cr::Key::Down);
  EXPECT_EQ(focus.focused(), &quit);
  backdrop.SetActive(false);
  EXPECT_TRUE(focus.DrivingControlsInPlay());
  pedal.SetActive(false);  // a menu screen: no driving controls at all
  EXPECT_FALSE(focus.DrivingControlsInPlay());
}

}  // namespace
