// What the UI painter makes of a scene's UI state: quads in screen pixels with their colours and textures.
#include "engine/render/ui_painter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

namespace {

using cr::Color;
using cr::Rect;
using cr::UiTexture;

// Paints the fixture's scene into a batch without a window or GL, then reads the quads back by
// index. Quad order is drawing order, so a higher index lies on top, and several tests rest on
// that.
class UiPainterTest : public crtest::UiFixture {
 protected:
  void SetUp() override {
    std::ifstream in(cr::Renderer::kSystemFont, std::ios::binary);
    if (!in) GTEST_SKIP() << "the UI font " << cr::Renderer::kSystemFont << " is not installed (fonts-dejavu-core)";
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(font.Load(std::move(bytes), error)) << error;
  }

  // Clears the batch first, so it holds one painting at a time and quad indices from an earlier
  // call no longer apply.
  const cr::UiBatch& Paint(const cr::UiPaintState& state = {}) {
    batch.Clear();
    cr::PaintUi(&scene(), device(), state, font, batch);
    return batch;
  }
  // Quad `q` of the batch as a screen rect and its colour.
  Rect QuadRect(size_t q) const {
    const auto& v = batch.vertices();
    // Vertices 0 and 2 of a quad are opposite corners, top-left and bottom-right on screen, which
    // is enough to rebuild the rect.
    return Rect::FromCorners(v[q * 4].position, v[q * 4 + 2].position);
  }
  Color QuadColor(size_t q) const { return batch.vertices()[q * 4].color; }
  // Quads drawn with `texture`, by index.
  std::vector<size_t> QuadsOf(UiTexture texture) const {
    // A draw covers a run of quads, with six indices to a quad. A draw with firstIndex 12 and
    // indexCount 18, for example, gives quads 2, 3 and 4. The result stays in drawing order, so
    // front() and back() are the first and last drawn.
    std::vector<size_t> out;
    for (const auto& d : batch.draws())
      if (d.texture == texture)
        for (uint32_t i = 0; i < d.indexCount / 6; ++i) out.push_back(d.firstIndex / 6 + i);
    return out;
  }
  // A sprite with a size and borders but no pixels, since the painter's quads depend on the
  // measurements alone. Borders go left, bottom, right, top; all zero means not sliced.
  static cr::SpritePtr Picture(int w, int h, std::array<int, 4> border = {0, 0, 0, 0}) {
    auto s = std::make_shared<cr::Sprite>();
    s->path = "ui/test.png";
    s->width = w, s->height = h;
    for (int i = 0; i < 4; ++i) s->border[i] = border[static_cast<size_t>(i)];
    return s;
  }

  cr::FontAtlas font;
  cr::UiBatch batch;
};

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

void ExpectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST_F(UiPainterTest, ImagesFillTheirRectInScreenPixels) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  MakeElement("Panel", canvas, {100, 50}, {200, 100}).GetComponent<cr::Image>()->color = {0.2f, 0.4f, 0.6f, 0.5f};
  Paint();
  ASSERT_EQ(batch.QuadCount(), 1u);
  // Centre (640 + 100, 360 + 50) in canvas units is (740, 310) on a 1280x720 screen, y down.
  ExpectRect(QuadRect(0), {640, 260, 200, 100});
  ExpectColor(QuadColor(0), {0.2f, 0.4f, 0.6f, 0.5f});

  // Twice the pixels: the canvas scales with the screen.
  device().screen = {2560, 1440};
  // The safe area is widened along with the screen so that it still covers all of it.
  device().safeArea = {0, 0, 2560, 1440};
  Paint();
  ExpectRect(QuadRect(0), {1280, 520, 400, 200});
}

// The button's state colour is multiplied into the image's own colour. Hover, for example, gives
// (1 x 0.5, 0.5 x 1, 1, 1), so replacing the colour instead of tinting it would fail on red or
// green.
TEST_F(UiPainterTest, ButtonTintsFollowItsState) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::GameObject& o = MakeElement("Play", canvas, {0, 0}, {200, 80});
  o.GetComponent<cr::Image>()->color = {1, 0.5f, 1, 1};
  cr::Button& b = o.AddComponent<cr::Button>();
  b.normalColor = {1, 1, 1, 1};
  b.highlightedColor = {0.5f, 1, 1, 1};
  b.pressedColor = {0.25f, 1, 1, 1};
  b.disabledColor = {1, 1, 1, 0.5f};
  // The button covers 540 to 740 across and 320 to 400 down, so the first point is inside it and
  // the second well outside.
  const cr::Vector2 over = Screen(640, 360), away = Screen(100, 100);

  struct Case {
    const char* state;
    std::function<void()> arrange;
    cr::UiPaintState paint;
    Color want;
  };
  // The order matters, as the cases share one button: the press made for "pressed" lasts until
  // "disabled" lifts it. The focused case has no pointer, so its tint can't come from hovering,
  // and the disabled one is both hovered and focused to show that disabled wins.
  std::vector<Case> cases = {
      {"normal", [] {}, {away, nullptr, {}, {}}, {1, 0.5f, 1, 1}},
      {"hover", [] {}, {over, nullptr, {}, {}}, {0.5f, 0.5f, 1, 1}},
      {"focused", [] {}, {std::nullopt, &b, {}, {}}, {0.5f, 0.5f, 1, 1}},
      {"pressed", [&] { runtime.PointerDown(0, over); }, {over, nullptr, {}, {}}, {0.25f, 0.5f, 1, 1}},
      {"disabled",
       [&] {
         runtime.PointerUp(0, over);
         b.interactable = false;
       },
       {over, &b, {}, {}},
       {1, 0.5f, 1, 0.5f}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.arrange();
    Paint(c.paint);
    // Picked by texture because a focused button also adds a ring, which would upset a plain quad
    // count.
    auto images = QuadsOf(UiTexture::White);
    ASSERT_EQ(images.size(), 1u);
    ExpectColor(QuadColor(images[0]), c.want);
  }
}

TEST_F(UiPainterTest, FocusedButtonGetsARingAroundIt) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::Button& b = MakeElement("Play", canvas, {0, 0}, {200, 80}).AddComponent<cr::Button>();
  Paint({std::nullopt, &b, {}, {}});
  auto ring = QuadsOf(UiTexture::RoundedRing);
  // The ring is nine-sliced, and its first and last quads are opposite corners, so together they
  // span its outer edge.
  ASSERT_EQ(ring.size(), 9u);
  Rect outer = Rect::FromCorners(QuadRect(ring.front()).min(), QuadRect(ring.back()).max());
  // The button itself runs from 540 to 740, so the ring has to reach past it on both sides.
  EXPECT_LT(outer.x, 540);
  EXPECT_GT(outer.x + outer.width, 740);
  Paint();
  EXPECT_TRUE(QuadsOf(UiTexture::RoundedRing).empty());
}

TEST_F(UiPainterTest, NineSlicedPicturesKeepTheirCorners) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::Image& image = *MakeElement("Panel", canvas, {0, 0}, {300, 120}).GetComponent<cr::Image>();
  image.sprite = Picture(64, 64, {10, 12, 14, 16});  // left, bottom, right, top
  Paint();
  ASSERT_EQ(batch.QuadCount(), 9u);
  // Rows go top to bottom on screen: the top-left corner is 10 wide and 16 tall, the bottom-right 14 x 12.
  ExpectRect(QuadRect(0), {490, 300, 10, 16});
  // The panel spans (490, 300) to (790, 420), so this corner starts at 790 - 14 and 420 - 12.
  ExpectRect(QuadRect(8), {776, 408, 14, 12});
  // What the borders leave: 300 - 10 - 14 = 276 wide and 120 - 16 - 12 = 92 tall.
  ExpectRect(QuadRect(4), {500, 316, 276, 92});  // the centre stretches both ways
  const auto& v = batch.vertices();
  // Texture coordinates follow the picture's 64 pixels and not the size on screen, so corners
  // aren't scaled. This is the inner corner of the top-left piece, and the next line checks that
  // of the bottom-right one, with v growing downwards.
  EXPECT_NEAR(v[0 * 4 + 2].uv.x, 10 / 64.f, 1e-6f);
  EXPECT_NEAR(v[8 * 4].uv.y, 1 - 12 / 64.f, 1e-6f);

  // Squeezed below its borders, the corners shrink in proportion instead of overlapping.
  image.rectTransform()->sizeDelta = {12, 14};
  Paint();
  Rect topLeft = QuadRect(0);
  // The side borders need 10 + 14 = 24 but have 12, so they are halved and the left one becomes 5.
  // Top and bottom need 28 and have 14, which makes the top one 8.
  EXPECT_NEAR(topLeft.width, 12 * 10 / 24.f, 0.01f);
  EXPECT_NEAR(topLeft.height, 14 * 16 / 28.f, 0.01f);
}

TEST_F(UiPainterTest, PreservedAspectFitsInsideTheRect) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::Image& image = *MakeElement("Logo", canvas, {0, 0}, {100, 100}).GetComponent<cr::Image>();
  image.sprite = Picture(200, 100, {8, 8, 8, 8});
  image.preserveAspect = true;  // and not sliced: the picture is drawn whole
  Paint();
  ASSERT_EQ(batch.QuadCount(), 1u);
  // The 200 x 100 picture is halved to fit the width, and the 50 units of height left over are
  // shared equally above and below: 310 + 25 = 335.
  ExpectRect(QuadRect(0), {590, 335, 100, 50});
}

TEST_F(UiPainterTest, DrawsCanvasesBySortingOrderAndSkipsWhatIsOff) {
  // Made before the canvas it must cover, so drawing in order of creation would give the wrong
  // result.
  cr::GameObject& top = MakeCanvas("Top", 5);
  cr::GameObject& bottom = MakeCanvas("Bottom", 0);
  MakeElement("A", top, {0, 0}, {10, 10}).GetComponent<cr::Image>()->color = {1, 0, 0, 1};
  MakeElement("B", bottom, {0, 0}, {10, 10}).GetComponent<cr::Image>()->color = {0, 1, 0, 1};
  MakeElement("Hidden", bottom, {0, 0}, {10, 10}).SetActive(false);
  MakeElement("Off", bottom, {0, 0}, {10, 10}).GetComponent<cr::Image>()->SetEnabled(false);
  MakeElement("Clear", bottom, {0, 0}, {10, 10}).GetComponent<cr::Image>()->color = {1, 1, 1, 0};
  Paint();
  // Five images exist, but the inactive object, the disabled component and the fully transparent
  // colour add no quad at all.
  ASSERT_EQ(batch.QuadCount(), 2u);
  ExpectColor(QuadColor(0), {0, 1, 0, 1});  // the lower sorting order first, so the other covers it
  ExpectColor(QuadColor(1), {1, 0, 0, 1});
}

TEST_F(UiPainterTest, TextGlyphsLandInsideTheirRect) {
  cr::GameObject& canvas = MakeCanvas("Canvas");
  cr::GameObject& o = MakeElement("Position", canvas, {0, 0}, {400, 80}, false);
  auto& text = o.AddComponent<cr::Text>();
  text.text = "POSITION: 2º";
  text.fontSize = 40;
  text.alignment = cr::TextAnchor::MiddleCenter;
  text.color = {1, 1, 0, 1};
  Paint();
  auto glyphs = QuadsOf(UiTexture::Font);
  // Twelve characters, of which the space draws nothing.
  EXPECT_EQ(glyphs.size(), 11u);
  for (size_t q : glyphs) {
    Rect r = QuadRect(q);
    EXPECT_GT(r.x, 440 - 8);  // the distance field's padding may reach a little past the ink
    EXPECT_LT(r.x + r.width, 840 + 8);
    ExpectColor(QuadColor(q), {1, 1, 0, 1});
  }
}

TEST_F(UiPainterTest, ToastSitsNearTheBottomOverEverything) {
  cr::GameObject& canvas = MakeCanvas("Canvas", 100);
  MakeElement("Cover", canvas, {0, 0}, {1280, 720});
  Paint({std::nullopt, nullptr, cr::ToastView{"No internet connection", 0.5f}, {}});
  auto panel = QuadsOf(UiTexture::RoundedPanel);
  auto glyphs = QuadsOf(UiTexture::Font);
  ASSERT_EQ(panel.size(), 9u);
  ASSERT_FALSE(glyphs.empty());
  // Quad 0 is the full-screen cover, and the toast has to come after it even though that canvas
  // has a sorting order of 100.
  EXPECT_GT(panel.front(), 0u);  // after the canvas
  Rect box = Rect::FromCorners(QuadRect(panel.front()).min(), QuadRect(panel.back()).max());
  EXPECT_GT(box.y, 720 * 0.75f);
  EXPECT_LT(box.y + box.height, 720);
  EXPECT_NEAR(box.center().x, 640, 1);
  EXPECT_NEAR(QuadColor(glyphs[0]).a, 0.5f, 1e-4f);  // fading out with the toast

  // With nothing loaded the toast still shows.
  batch.Clear();
  // Called directly because Paint always passes the fixture's scene; the batch therefore has to be
  // cleared by hand first.
  cr::PaintUi(nullptr, device(), {std::nullopt, nullptr, cr::ToastView{"hi", 1}, {}}, font, batch);
  EXPECT_EQ(QuadsOf(UiTexture::RoundedPanel).size(), 9u);
}

TEST_F(UiPainterTest, TheFrameRateLineSitsInTheTopLeftCornerOverEverything) {
  cr::GameObject& canvas = MakeCanvas("Canvas", 100);
  MakeElement("Cover", canvas, {0, 0}, {1280, 720});
  Paint({std::nullopt, nullptr, {}, "60 fps  16.6 ms  scale 1.00"});
  auto glyphs = QuadsOf(UiTexture::Font);
  ASSERT_FALSE(glyphs.empty());
  // The cover is quad 0 and the backing quad 1, so the first glyph can be quad 2 at the earliest.
  EXPECT_GT(glyphs.front(), 1u);  // after the canvas and its own backing
  Rect first = QuadRect(glyphs.front());
  EXPECT_LT(first.x, 60);
  EXPECT_LT(first.y, 60);
  batch.Clear();
  Paint({std::nullopt, nullptr, {}, ""});
  EXPECT_TRUE(QuadsOf(UiTexture::Font).empty());
}

// The race's full line (the longest the game writes) stays on one line: wrapped, its second line lay over the
// race clock.
TEST_F(UiPainterTest, TheLongestFrameRateLineDoesNotWrap) {
  Paint({std::nullopt, nullptr, {}, "144 fps  16.2 ms  scale 0.85  scenery 1.00  auto  1834 draws  61k triangles"});
  auto glyphs = QuadsOf(UiTexture::Font);
  // Makes sure that the text was really laid out; a few glyphs would sit on one line whatever the
  // width.
  ASSERT_GT(glyphs.size(), 50u);
  float top = QuadRect(glyphs.front()).y, bottom = top;
  for (std::size_t q : glyphs) {
    top = std::min(top, QuadRect(q).y);
    bottom = std::max(bottom, QuadRect(q).y);
  }
  // Glyph tops differ a little on a single line, as a full stop's quad starts lower than a
  // digit's. The limit leaves room for that but not for a whole extra line.
  EXPECT_LT(bottom - top, 18) << "the line wrapped";
}

}  // namespace
