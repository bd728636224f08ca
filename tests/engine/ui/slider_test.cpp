#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include "tests/support/ui_fixture.h"

namespace {

// A 600-wide slider centred on the canvas: its left edge at x 340, its right edge at x 940.
class SliderTest : public crtest::UiFixture {
 protected:
  SliderTest() {
    cr::GameObject& canvas = MakeCanvas("Canvas");
    cr::GameObject& o = MakeElement("slider", canvas, {0, 0}, {600, 40});
    cr::GameObject& fill = MakeElement("fill", o, {0, 0}, {0, 0});
    slider = &o.AddComponent<cr::Slider>();
    slider->maxValue = 100;
    slider->fillRect = fill.GetComponent<cr::RectTransform>();
    slider->onValueChanged.listeners.push_back([this] { ++changes; });
  }
  cr::Vector2 AtX(float x) const { return Screen(x, 360); }

  cr::Slider* slider = nullptr;
  int changes = 0;
};

TEST_F(SliderTest, DraggingSetsTheValueAlongTheRect) {
  runtime.PointerDown(1, AtX(490));
  EXPECT_FLOAT_EQ(slider->value, 25);
  runtime.PointerMove(1, AtX(790));
  EXPECT_FLOAT_EQ(slider->value, 75);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
  runtime.PointerMove(1, AtX(2000));  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value, 100);
  runtime.PointerMove(1, AtX(2100));
  EXPECT_EQ(changes, 3) << "no notification when the value stays the same";

  runtime.PointerDown(2, AtX(340));  // a second finger does not take over the drag
  runtime.PointerMove(2, AtX(400));
  EXPECT_FLOAT_EQ(slider->value, 100);

  runtime.PointerUp(1, AtX(2100));
  runtime.PointerMove(1, AtX(340));  // after the up nothing follows the pointer
  EXPECT_FLOAT_EQ(slider->value, 100);
}

TEST_F(SliderTest, WholeNumbersAndNonInteractable) {
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  runtime.PointerDown(1, AtX(500));  // 2.67 of 10
  EXPECT_FLOAT_EQ(slider->value, 3);
  runtime.PointerUp(1, AtX(500));

  slider->interactable = false;  // a progress bar: shown, not draggable
  runtime.PointerDown(1, AtX(900));
  runtime.PointerMove(1, AtX(920));
  EXPECT_FLOAT_EQ(slider->value, 3);
}

TEST_F(SliderTest, ValueSetFromCodeIsClampedAndShown) {
  slider->SetValue(40);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);
  EXPECT_EQ(changes, 1);

  slider->value = 150;  // written straight to the field, as a loading screen might
  runtime.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(slider->value, 100);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);

  slider->minValue = slider->maxValue = 5;  // an empty range does not divide by zero
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value, 5);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.f);
}

}  // namespace
