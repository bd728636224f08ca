/*
 * Checks how anchors, pivot, position and size turn into rectangles, first in canvas units with y
 * growing upwards from the bottom left, then in screen pixels with y growing downwards from the
 * top. Add places a RectTransform under a parent, and ExpectRect compares the result within a
 * tolerance. The nested test carries rects and scale down a hierarchy, and the screen test changes
 * the device under one canvas without rebuilding it. The last test needs no scene and fits a
 * sprite's proportions into a given rect.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ui_fixture.h"

namespace {

using cr::Rect;
using cr::Vector2;

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class RectLayoutTest : public crtest::UiFixture {
 protected:
  cr::RectTransform& Add(cr::GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                         Vector2 size) {
    cr::GameObject& o = scene().CreateObject("e", &parent.transform());
    auto& rt = o.AddComponent<cr::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
  }
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizeInTheReferenceCanvas) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // The size is the anchor span times the parent size, plus sizeDelta. The pivot point sits at the
  // pivot's fraction between the anchors, plus the position, and the rect extends from there. For
  // the stretched bar the width is 1280 - 100 = 1180, the pivot point is at x 640, and the left
  // edge is 640 - 1180 / 2 = 50.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {10, 20, 100, 100}},
      {"top-right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1070, 660, 200, 50}},
      {"pivot moves the rect, not the anchor", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 40}, {640, 320, 100, 40}},
      {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {"stretched bar along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-100, 80}, {50, 5, 1180, 80}},
      {"stretch shifted by position", {0, 0}, {1, 1}, {0, 0}, {30, -30}, {0, 0}, {30, -30, 1280, 720}},
  };
  cr::GameObject& canvas = MakeCanvas("Canvas");
  // The elements pile up on one canvas, which is harmless because a rect depends on its parents
  // and not on its siblings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cr::RectTransform& rt = Add(canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRect(rt.CanvasRect(), c.expected);
    // The local rect is the same size, relative to the pivot.
    ExpectRect(rt.rect(),
               {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height, c.expected.width, c.expected.height});
  }
}

TEST_F(RectLayoutTest, NestedRectsFollowTheirParentsAndScale) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::RectTransform& panel = Add(canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-80, -80});
  ExpectRect(panel.CanvasRect(), {40, 40, 1200, 640});

  // The panel's bottom right is 1240,40; the position moves the pivot to 1230,50, and a pivot x of
  // 1 puts the whole width to its left, from 1130.
  cr::RectTransform& corner = Add(panel.gameObject(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50});
  ExpectRect(corner.CanvasRect(), {1130, 50, 100, 50});

  // An object without a RectTransform in between passes its parent's rect through.
  cr::GameObject& group = scene().CreateObject("group", &corner.transform());
  cr::RectTransform& inner = Add(group, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10});
  ExpectRect(inner.CanvasRect(), {1140, 55, 80, 40});

  // Scale works about the pivot (the corner's bottom right, 1230,50) and carries to the children.
  corner.transform().SetLocalScale({2, 2, 1});
  ExpectRect(corner.CanvasRect(), {1030, 50, 200, 100});
  // Distances from the pivot double: the left edge was 90 units away and is now 180, at 1230 - 180
  // = 1050, and the bottom goes from 5 above to 10 above, at 60.
  ExpectRect(inner.CanvasRect(), {1050, 60, 160, 80});
  ExpectRect(inner.rect(), {-40, -20, 80, 40});  // its own units are not scaled

  // The search for the canvas has to pass through "group", which has no RectTransform of its own.
  EXPECT_EQ(inner.canvas(), canvas.GetComponent<cr::Canvas>());
}

TEST_F(RectLayoutTest, CanvasScalesWithTheScreenAndItsSafeArea) {
  cr::GameObject& canvasObject = MakeCanvas("Canvas");
  cr::Canvas& canvas = *canvasObject.GetComponent<cr::Canvas>();
  // These two are pinned to opposite corners, so their pixel rects show where the canvas edges
  // fall on the screen.
  cr::RectTransform& topLeft = Add(canvasObject, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50});
  cr::RectTransform& bottomRight = Add(canvasObject, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
  cr::RectTransform& centre = Add(canvasObject, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});

  // 4:3: the reference width fits, and the canvas gains height (1280x960 units).
  device().screen = {1024, 768};
  device().safeArea = {0, 0, 1024, 768};
  // The smaller of the two ratios wins: 1024 / 1280 = 0.8 against 768 / 720, about 1.07. The
  // height in units is then 768 / 0.8 = 960.
  const float scale = 0.8f;
  EXPECT_NEAR(canvas.ScaleFactor(), scale, 1e-5f);
  EXPECT_NEAR(canvas.Size().x, 1280.f, 1e-3f);
  EXPECT_NEAR(canvas.Size().y, 960.f, 1e-3f);
  ExpectRect(topLeft.ScreenPixelRect(), {0, 0, 100 * scale, 50 * scale});
  ExpectRect(bottomRight.ScreenPixelRect(), {1024 - 100 * scale, 768 - 50 * scale, 100 * scale, 50 * scale});
  EXPECT_NEAR(centre.ScreenPixelRect().center().x, 512, 1e-3f);
  EXPECT_NEAR(centre.ScreenPixelRect().center().y, 384, 1e-3f);

  // A safe area (pixels from the bottom left) shrinks and moves the canvas: 40 px reserved at the top.
  device().screen = {1280, 760};
  device().safeArea = {0, 0, 1280, 720};
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.f);
  // The safe area is measured from the bottom but pixel rects from the top, so the gap above is
  // 760 - 0 - 720 = 40. Raising the area by 40 below makes that gap 0.
  ExpectRect(topLeft.ScreenPixelRect(), {0, 40, 100, 50});
  ExpectRect(bottomRight.ScreenPixelRect(), {1180, 710, 100, 50});
  device().safeArea = {0, 40, 1280, 720};  // ...or 40 px at the bottom, for a home indicator
  ExpectRect(topLeft.ScreenPixelRect(), {0, 0, 100, 50});
  ExpectRect(bottomRight.ScreenPixelRect(), {1180, 670, 100, 50});
  cr::CanvasFrame frame = canvas.Frame();
  cr::Vector2 back = frame.ToCanvas(frame.ToScreen({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-3f);
  EXPECT_NEAR(back.y, 456, 1e-3f);

  // A notch on the left of a wide phone.
  device().screen = {2400, 1080};
  device().safeArea = {100, 0, 2200, 1080};
  // The safe width of 2200 counts here, not the full 2400: 2200 / 1280 is about 1.72, so the
  // height's 1.5 is the smaller ratio.
  const float phoneScale = 1080.f / 720.f;  // the height fits; the canvas gains width
  EXPECT_NEAR(canvas.ScaleFactor(), phoneScale, 1e-5f);
  EXPECT_NEAR(canvas.Size().x, 2200.f / phoneScale, 1e-2f);
  ExpectRect(topLeft.ScreenPixelRect(), {100, 0, 100 * phoneScale, 50 * phoneScale}, 1e-2f);
  EXPECT_NEAR(bottomRight.ScreenPixelRect().max().x, 2300, 1e-2f);
  EXPECT_NEAR(bottomRight.ScreenPixelRect().max().y, 1080, 1e-2f);
}

TEST(ImageDrawRectTest, PreserveAspectFitsAboutThePivot) {
  cr::Image image;
  image.sprite = std::make_shared<cr::Sprite>();
  image.sprite->width = 200;
  image.sprite->height = 100;
  const Rect square{0, 0, 100, 100};
  ExpectRect(image.DrawRect(square, {.5f, .5f}), square);  // off: fills the rect
  image.preserveAspect = true;
  // The sprite is 2:1, so a width of 100 leaves a height of 50. The pivot shares out the 50 left
  // over: 0.5 puts 25 below the image, and 0 puts none.
  ExpectRect(image.DrawRect(square, {.5f, .5f}), {0, 25, 100, 50});
  ExpectRect(image.DrawRect(square, {.5f, 0}), {0, 0, 100, 50});
  ExpectRect(image.DrawRect({0, 0, 300, 100}, {0, .5f}),
             {0, 0, 200, 100});  // a rect wider than the sprite: the width shrinks
  image.sprite->height = 0;      // a broken sprite falls back to the rect
  ExpectRect(image.DrawRect(square, {.5f, .5f}), square);
}

}  // namespace
