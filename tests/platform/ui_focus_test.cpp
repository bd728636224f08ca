// Keyboard and gamepad navigation over the scene's buttons.
#include "engine/platform/ui_focus.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "tests/ui/ui_fixture.h"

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

  cr::UiFocus focus{runtime};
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

}  // namespace
