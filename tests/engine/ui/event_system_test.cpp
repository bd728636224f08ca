/*
 * Sends pointer events through the fixture's runtime and checks which UI element receives them,
 * using click, down and up counters filled by listeners. A test builds canvases and elements,
 * presses and lifts pointers by id, then compares the counters with what the event system reports.
 * Raycast gives the graphic that was hit, while HitTest gives the object that handles the hit, or
 * the graphic itself when neither it nor a parent does. Later tests block the UI as a full-screen
 * ad would, and check the target lists that tell a driver where to tap or hold.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_axis_button.h"
#include "tests/support/ui_fixture.h"

namespace {

using cr::Button;
using cr::GameObject;

class EventSystemTest : public crtest::UiFixture {
 protected:
  // A button that counts its clicks under its own name.
  Button& MakeButton(const std::string& name, GameObject& parent, cr::Vector2 centre, cr::Vector2 size = {200, 100}) {
    GameObject& o = MakeElement(name, parent, centre, size);
    Button& b = o.AddComponent<Button>();
    // The lambda copies name because it runs after MakeButton has returned. It also holds this, so
    // the fixture must outlive the button's events.
    b.onClick.listeners.push_back([this, name] { ++clicks[name]; });
    return b;
  }
  cr::EventTrigger& MakePedal(const std::string& name, GameObject& parent, cr::Vector2 centre) {
    GameObject& o = MakeElement(name, parent, centre, {200, 200});
    auto& t = o.AddComponent<cr::EventTrigger>();
    t.onPointerDown.listeners.push_back([this, name] { ++downs[name]; });
    t.onPointerUp.listeners.push_back([this, name] { ++ups[name]; });
    return t;
  }
  // Canvas centre is (640, 360); elements are placed relative to it.
  static cr::Vector2 At(float dx, float dy) { return Screen(640 + dx, 360 + dy); }

  // Reading with operator[] inserts a zero entry, so a test must not read an unclicked name before
  // it calls clicks.empty() or compares the whole map.
  std::map<std::string, int> clicks, downs, ups;
};

TEST_F(EventSystemTest, TopmostTargetGetsTheClick) {
  GameObject& canvas = MakeCanvas("Canvas");
  MakeButton("first", canvas, {0, 0});
  // "first" covers x -100 to 100 and "second" 0 to 200, so the tap at -80 meets just "first" while
  // the one at 60 lies inside both.
  MakeButton("second", canvas, {100, 0});  // later sibling, drawn over the right half of "first"
  Button& parentButton = MakeButton("parent", canvas, {0, -300}, {400, 100});
  MakeButton("child", parentButton.gameObject(), {0, 0}, {100, 100});  // children draw over their parent

  Tap(1, At(-80, 0));
  Tap(1, At(60, 0));
  Tap(1, At(-150, -300));
  Tap(1, At(0, -300));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"first", 1}, {"second", 1}, {"parent", 1}, {"child", 1}}));
  EXPECT_EQ(events().HitTest(At(60, 0)), scene().Find("second"));
  EXPECT_EQ(events().HitTest(At(600, 300)), nullptr);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTopWhateverTheSceneOrder) {
  GameObject& overlay = MakeCanvas("Overlay", 5);
  GameObject& main = MakeCanvas("Main", 0);
  MakeButton("overlayButton", overlay, {0, 0});
  MakeButton("mainButton", main, {0, 0});
  Tap(1, At(0, 0));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"overlayButton", 1}}));

  // No frame runs between this change and the tap, so the new order has to count as soon as the
  // next pointer event is handled.
  overlay.GetComponent<cr::Canvas>()->sortingOrder = -1;
  Tap(1, At(0, 0));
  EXPECT_EQ(clicks["mainButton"], 1);
}

TEST_F(EventSystemTest, OnlyActiveEnabledRaycastTargetsBlock) {
  GameObject& canvas = MakeCanvas("Canvas");
  MakeButton("below", canvas, {0, 0});

  GameObject& label = MakeElement("label", canvas, {0, 0}, {300, 300}, false);
  label.AddComponent<cr::Text>().text = "Play";  // labels are not raycast targets by default
  Tap(1, At(0, 0));
  EXPECT_EQ(clicks["below"], 1);

  GameObject& cover = MakeElement("cover", canvas, {0, 0}, {300, 300});
  Tap(1, At(0, 0));
  EXPECT_EQ(clicks["below"], 1) << "an image above blocks";
  EXPECT_EQ(events().Raycast(At(0, 0)), &cover);
  EXPECT_EQ(events().HitTest(At(0, 0)), &cover) << "a graphic without a handler swallows the event";

  // The next three taps each take the cover out of play in a different way, undoing the previous
  // way first so that each is tested alone. With the one click counted before the cover was added,
  // the total is 4.
  cover.GetComponent<cr::Image>()->raycastTarget = false;
  Tap(1, At(0, 0));
  cover.GetComponent<cr::Image>()->raycastTarget = true;
  cover.GetComponent<cr::Image>()->SetEnabled(false);
  Tap(1, At(0, 0));
  cover.GetComponent<cr::Image>()->SetEnabled(true);
  cover.SetActive(false);
  Tap(1, At(0, 0));
  EXPECT_EQ(clicks["below"], 4);
}

TEST_F(EventSystemTest, NonInteractableButtonBlocksButDoesNotClick) {
  GameObject& canvas = MakeCanvas("Canvas");
  MakeButton("below", canvas, {0, 0});
  Button& locked = MakeButton("locked", canvas, {0, 0});
  // "locked" lies exactly over "below", so an empty map shows that the refused click does not fall
  // through to the button underneath.
  locked.interactable = false;

  Tap(1, At(0, 0));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(events().HitTest(At(0, 0)), &locked.gameObject());
  EXPECT_FALSE(locked.isPressed());

  // A disabled Button component is no handler at all: the event goes on to the nearest one above it.
  Button& outer = MakeButton("outer", canvas, {0, -250}, {300, 150});
  Button& inner = MakeButton("inner", outer.gameObject(), {0, 0}, {100, 100});
  // This turns off the Button component but not the element's image, which still takes the hit;
  // the event then climbs from "inner" to its parent.
  inner.SetEnabled(false);
  Tap(1, At(0, -250));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"outer", 1}}));

  // Made non-interactable while held: the up does not click.
  Button& later = MakeButton("later", canvas, {400, 0});
  runtime.PointerDown(1, At(400, 0));
  EXPECT_TRUE(later.isPressed());
  later.interactable = false;
  runtime.PointerUp(1, At(400, 0));
  EXPECT_EQ(clicks.count("later"), 0u);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameTarget) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& a = MakeButton("a", canvas, {-200, 0});
  MakeButton("b", canvas, {200, 0});
  // The icon reaches 25 units each way from the centre of "a", so the presses at -200,0 and the
  // lift at -180,10 land on it too and get to "a" through the parent chain.
  GameObject& icon = MakeElement("icon", a.gameObject(), {0, 0}, {50, 50});  // part of button a

  runtime.PointerDown(1, At(-200, 0));
  EXPECT_TRUE(a.isPressed());
  runtime.PointerUp(1, At(200, 0));
  EXPECT_FALSE(a.isPressed()) << "the up goes to the pressed button wherever the pointer is";

  runtime.PointerDown(1, At(0, 300));  // empty space
  // This press began on nothing, so there is no pressed target for the lift over "b" to match.
  runtime.PointerUp(1, At(200, 0));
  runtime.PointerUp(7, At(200, 0));  // an up that never went down
  EXPECT_TRUE(clicks.empty());

  // Dragging off and back onto the button before lifting still clicks; so does a tap on its icon.
  runtime.PointerDown(1, At(-200, 0));
  runtime.PointerMove(1, At(200, 0));
  runtime.PointerMove(1, At(-180, 10));
  runtime.PointerUp(1, At(-180, 10));
  cr::Vector2 onIcon = icon.GetComponent<cr::RectTransform>()->ScreenPixelRect().center();
  EXPECT_EQ(events().Raycast(onIcon), &icon);
  EXPECT_EQ(events().HitTest(onIcon), &a.gameObject()) << "the icon's button receives what lands on the icon";
  Tap(2, onIcon);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"a", 2}}));
}

TEST_F(EventSystemTest, DestroyedWhileHeldIsForgotten) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& b = MakeButton("b", canvas, {0, 0});
  runtime.PointerDown(1, At(0, 0));
  // The reference b must not be used once the object is gone, so the checks below go through the
  // counters and the event system.
  scene().Destroy(b.gameObject());
  runtime.Frame(1.0 / 60);
  runtime.PointerMove(1, At(5, 0));
  runtime.PointerUp(1, At(0, 0));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(events().IsPointerDown(1));
}

TEST_F(EventSystemTest, MultiTouchHoldsAPedalWhileSteering) {
  GameObject& canvas = MakeCanvas("Canvas");
  // The pedal carries an EventTrigger and a TouchAxisButton on one object, and a single press has
  // to reach both: the first feeds downs and ups, the second drives the axis.
  cr::EventTrigger& gas = MakePedal("gas", canvas, {500, 0});
  auto& gasAxis = gas.gameObject().AddComponent<cr::TouchAxisButton>();
  gasAxis.axisName = "Vertical";
  GameObject& left = MakeElement("left", canvas, {-500, 0}, {200, 200});
  auto& steer = left.AddComponent<cr::TouchAxisButton>();
  steer.axisName = "Horizontal";
  steer.axisValue = -1;

  runtime.PointerDown(1, At(500, 0));
  // Sixty frames of 1/60 s give the axis a full second, enough at the default speed to reach its
  // end.
  for (int i = 0; i < 60; ++i) runtime.Frame(1.0 / 60);
  runtime.PointerDown(2, At(-500, 0));
  for (int i = 0; i < 60; ++i) runtime.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(runtime.input.GetAxis("Vertical"), 1.f);
  EXPECT_FLOAT_EQ(runtime.input.GetAxis("Horizontal"), -1.f);

  runtime.PointerUp(2, At(-500, 0));  // lifting the steering finger leaves the pedal held
  for (int i = 0; i < 60; ++i) runtime.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(runtime.input.GetAxis("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(runtime.input.GetAxis("Vertical"), 1.f);
  EXPECT_EQ(downs["gas"], 1);
  EXPECT_EQ(ups["gas"], 0);
  EXPECT_TRUE(gasAxis.held());

  runtime.PointerUp(1, At(0, 300));  // slid off the pedal: it is released all the same
  EXPECT_EQ(ups["gas"], 1);
  EXPECT_FALSE(gasAxis.held());
}

TEST_F(EventSystemTest, BlockedUiGetsNothingAndLetsGoOfHeldPedals) {
  GameObject& canvas = MakeCanvas("Canvas");
  MakePedal("brake", canvas, {-300, 0});
  MakeButton("pause", canvas, {300, 0});

  runtime.PointerDown(1, At(-300, 0));
  EXPECT_EQ(downs["brake"], 1);
  events().SetBlocked(true);  // a full-screen ad opens
  // The up has to fire inside SetBlocked itself, since no pointer event or frame has come in
  // between; otherwise the brake would stay held behind the ad.
  EXPECT_EQ(ups["brake"], 1);
  EXPECT_FALSE(events().IsPointerDown(1));

  Tap(2, At(300, 0));
  runtime.PointerDown(3, At(-300, 0));
  // Pointer 1 was let go by the block, so its real lift must not count as a second up. Pointer 3's
  // press was ignored, so its lift has nothing to release.
  runtime.PointerUp(1, At(-300, 0));
  runtime.PointerUp(3, At(-300, 0));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(downs["brake"], 1);
  EXPECT_EQ(ups["brake"], 1);

  events().SetBlocked(false);
  Tap(2, At(300, 0));
  EXPECT_EQ(clicks["pause"], 1);
}

TEST_F(EventSystemTest, TheAdsOwnCanvasStillReceivesWhileBlocked) {
  GameObject& game = MakeCanvas("Canvas");
  MakeButton("pause", game, {300, 0});
  GameObject& ad = MakeCanvas("Ad", 100);
  ad.GetComponent<cr::Canvas>()->receivesWhileBlocked = true;
  MakeButton("close", ad, {500, 250}, {80, 80});
  events().SetBlocked(true);

  Tap(1, At(300, 0));
  Tap(1, At(500, 250));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"close", 1}}));
  auto targets = events().ClickTargets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].button->gameObject().name, "close");
  EXPECT_EQ(events().HitTest(At(300, 0)), nullptr);
}

TEST_F(EventSystemTest, DriverQueriesListLiveTargetsWithTheirCentres) {
  GameObject& canvas = MakeCanvas("Canvas");
  Button& play = MakeButton("play", canvas, {-100, 50});
  Button& locked = MakeButton("locked", canvas, {100, 50});
  locked.interactable = false;
  Button& hidden = MakeButton("hidden", canvas, {0, -100});
  hidden.gameObject().SetActive(false);
  cr::EventTrigger& gas = MakePedal("gas", canvas, {400, -200});

  auto buttons = events().ClickTargets();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].button.Get(), &play);
  // Canvas y grows upwards and screen y downwards, so the offset (-100, 50) becomes x 640 - 100 =
  // 540 and y 360 - 50 = 310.
  EXPECT_NEAR(buttons[0].screenCentre.x, 540, 1e-3f);
  EXPECT_NEAR(buttons[0].screenCentre.y, 310, 1e-3f);
  EXPECT_EQ(events().HitTest(buttons[0].screenCentre), &play.gameObject());

  auto pedals = events().PressTargets();
  ASSERT_EQ(pedals.size(), 1u);
  EXPECT_EQ(pedals[0].trigger.Get(), &gas);
  EXPECT_NEAR(pedals[0].screenCentre.x, 1040, 1e-3f);
  EXPECT_NEAR(pedals[0].screenCentre.y, 560, 1e-3f);

  // Centres are screen pixels at any screen size: a real pointer there reaches the element.
  device().screen = {1000, 1000};
  device().safeArea = {0, 0, 1000, 1000};
  // The scale is now 1000 / 1280 = 0.78125, which moves the button's centre from x 540 to about
  // 422, so the list is queried again instead of reusing the old centre.
  Tap(1, events().ClickTargets()[0].screenCentre);
  EXPECT_EQ(clicks["play"], 1);
}

}  // namespace
