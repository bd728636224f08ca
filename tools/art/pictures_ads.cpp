// House ads the desktop ad network serves: a 320x50 banner and two full-screen pictures (an interstitial and
// a rewarded video's frame) for the studio's other games. Close buttons and countdowns are drawn by the ads.
#include <cmath>
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

// `kind` 0 is a hexagon, 1 a four-sided gem and anything else a disc. The outline never gets
// thinner than 2 pixels: the banner's gems with r = 11 would otherwise get 1.1.
void DrawGem(Canvas& c, Vec2 m, float r, Rgba color, int kind) {
  Shape gem = kind == 0 ? RegularPolygon(m, r, 6, 30) : kind == 1 ? RegularPolygon(m, r, 4) : Circle(m, r * 0.9f);
  c.Fill(Grow(gem, std::max(2.f, r * 0.1f)), kInk);
  c.Fill(gem, Linear(m - Vec2(r, r), m + Vec2(r, r), Lighter(color, 0.4f), Darker(color, 0.15f)));
  c.Fill(Grow(Scale(gem, m, 0.55f), 0), WithAlpha(kWhite, 0.25f));
  c.Fill(Ellipse(m - Vec2(r * 0.3f, r * 0.35f), {r * 0.25f, r * 0.14f}), WithAlpha(kWhite, 0.7f));
}

void AdTag(Canvas& c, const Font& font, Vec2 at, float size) {
  Shape tag = RoundRect(at, at + Vec2(size * 1.6f, size), size * 0.2f);
  c.Fill(tag, WithAlpha(kInk, 0.7f));
  DrawLabel(c, font, "AD", size * 0.7f, at + Vec2(size * 0.8f, size * 0.5f), kWhite, 0);
}

void DrawBanner(Canvas& c, const Font& font) {
  const float w = float(c.width()), h = float(c.height());
  c.Fill(Rect({0, 0}, {w, h}), Linear({0, 0}, {w, 0}, Hex(0x6A2FD0), Hex(0xE2448F)));
  c.Fill(Rect({0, 0}, {w, h * 0.45f}), WithAlpha(kWhite, 0.1f));
  const Rgba gems[] = {kCyan, kYellow, kGreen};
  // `i` picks both colour and shape. The centres are at x = 24, 48 and 72 and zigzag 5 pixels
  // around 0.56 h, which ends the row before the text at x = 100.
  for (int i = 0; i < 3; ++i) DrawGem(c, {24.f + i * 24.f, h * 0.56f + (i % 2 ? 5.f : -5.f)}, 11, gems[i], i);
  DrawLabel(c, font, "GEM BLAST", 24, {100, h * 0.36f}, kWhite, 2, Align::Left, 116);
  DrawLabel(c, font, "500 levels, free!", 13, {101, h * 0.74f}, kCloud, 0, Align::Left, 116);
  DrawRaisedBox(c, {w - 92, 7, w - 6, h - 5}, 12, kGreen, 4, 2.5f);
  // The label is centred on the button, as w - 49 is midway between w - 92 and w - 6; move both
  // together.
  DrawLabel(c, font, "PLAY", 20, {w - 49, h * 0.44f}, kWhite, 2);
  AdTag(c, font, {2, 2}, 12);
}

void DrawInterstitial(Canvas& c, const Font& font) {
  const float w = float(c.width()), h = float(c.height());
  c.Fill(Rect({0, 0}, {w, h}), Linear({0, 0}, {w * 0.3f, h}, Hex(0x4B2AC2), Hex(0xD93F8E)));
  // Twelve rays start 30 degrees apart and are 15 wide, so rays and gaps are equal. At 1280x720
  // the farthest corner is about 989 pixels from `o`, so a length of 1400 keeps the ray ends off
  // the canvas. The board is painted later and hides the point where they meet.
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * 3.14159f / 6, a1 = a0 + 3.14159f / 12;
    const Vec2 o(w * 0.72f, h * 0.5f);
    c.Fill(Polygon({o, o + Vec2(std::cos(a0), std::sin(a0)) * 1400.f, o + Vec2(std::cos(a1), std::sin(a1)) * 1400.f}),
           WithAlpha(kWhite, 0.05f));
  }
  // A board of gems on the right.
  const Rgba colors[] = {kCyan, kYellow, kGreen, kPink, kOrange, kBlue};
  Shape board = RoundRect({w * 0.54f, h * 0.16f}, {w * 0.92f, h * 0.84f}, 36);
  c.Shadow(Grow(board, 8), {0, 10}, 16, kShadow);
  c.Fill(Grow(board, 8), kInk);
  c.Fill(board, WithAlpha(Hex(0x2A1A6E), 0.95f));
  // An entry gives both colour and shape, so it must stay within 0 to 5, the indices of `colors`.
  // For example, 4 is orange with kind 4 % 3 = 1, a four-sided gem; entries three apart share a
  // shape.
  const int layout[5][5] = {{0, 1, 2, 3, 4}, {3, 5, 1, 0, 2}, {2, 0, 4, 5, 1}, {5, 3, 0, 2, 3}, {1, 2, 5, 4, 0}};
  // The board is 0.38 w by 0.68 h with a margin of 20 on each side. At 1280x720 that gives steps
  // of 89.28 and 89.92, so the grid is nearly square and the radius can come from `cell` alone.
  const float cell = (w * 0.38f - 40) / 5.f, rowStep = (h * 0.68f - 40) / 5.f;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const int k = layout[y][x];
      DrawGem(c, {w * 0.54f + 20 + cell * (x + 0.5f), h * 0.16f + 20 + rowStep * (y + 0.5f)}, cell * 0.38f, colors[k],
              k % 3);
    }
  // Gradient ends are canvas positions, not relative to the text: 0.12 h to 0.36 h is centred on
  // the label's 0.24 h. If a title moves, its gradient has to move with it.
  DrawLabel(c, font, "GEM", 170, {w * 0.26f, h * 0.24f},
            Linear({0, h * 0.12f}, {0, h * 0.36f}, Lighter(kYellow, 0.4f), kOrange), 12);
  DrawLabel(c, font, "BLAST", 150, {w * 0.26f, h * 0.46f},
            Linear({0, h * 0.36f}, {0, h * 0.56f}, Lighter(kCyan, 0.4f), kBlue), 12);
  DrawLabel(c, font, "Match gems. Beat 500 levels!", 40, {w * 0.26f, h * 0.62f}, kWhite, 4, Align::Centre, w * 0.46f);
  DrawRaisedBox(c, {w * 0.11f, h * 0.7f, w * 0.41f, h * 0.86f}, 36, kGreen, 12, 6);
  DrawLabel(c, font, "PLAY NOW", 62, {w * 0.26f, h * 0.77f}, kWhite, 5);
  AdTag(c, font, {24, 20}, 40);
}

void DrawRewarded(Canvas& c, const Font& font) {
  const float w = float(c.width()), h = float(c.height());
  c.Fill(Rect({0, 0}, {w, h}), Linear({0, 0}, {0, h}, Hex(0x0B1440), Hex(0x2B3A9C)));
  for (int i = 0; i < 60; ++i) {
    // The remainders scatter the stars without a random generator, so each run draws the same sky.
    // Star 10 lands at (2110 mod 1280, 1270 mod 720) = (830, 550).
    const Vec2 p(std::fmod(i * 211.f, w), std::fmod(i * 97.f + i * i * 3.f, h));
    c.Fill(Circle(p, 1.5f + (i % 3)), WithAlpha(kWhite, 0.5f + 0.15f * (i % 3)));
  }
  // A planet and a rocket climbing past it.
  const Vec2 planet(w * 0.84f, h * 0.7f);
  Shape ring = Rotate(Stroke(Ellipse(planet, {290, 56}), 16), planet, -12);
  // A tilted box over the upper half of the ring. It turns by the same angle around the same point
  // as the ring, so the cut follows the ring's long axis. The part inside is painted before the
  // planet and the rest after it, which makes the ring pass behind and then in front.
  const Shape above = Rotate(Rect(planet - Vec2(400, 200), planet + Vec2(400, 0)), planet, -12);
  c.Fill(Intersect(ring, above), WithAlpha(Hex(0xFFE1A8), 0.8f));
  c.Fill(Circle(planet, 180), Linear(planet - Vec2(180, 180), planet + Vec2(180, 180), Hex(0xFF9A5C), Hex(0xC23D6A)));
  c.Fill(Intersect(Circle(planet, 180), Circle(planet - Vec2(60, 60), 150)), WithAlpha(kWhite, 0.1f));
  c.Fill(Subtract(ring, above), WithAlpha(Hex(0xFFE1A8), 0.9f));
  const Vec2 r(w * 0.66f, h * 0.36f);
  // The rocket's parts are laid out upright around `r` and then turned by 35 degrees about it. The
  // flames come first so that the hull covers their upper ends.
  Shape flame = Rotate(Ellipse(r + Vec2(0, 150), {34, 80}), r, 35);
  c.Fill(flame, WithAlpha(kOrange, 0.9f), 6);
  c.Fill(Rotate(Ellipse(r + Vec2(0, 130), {18, 46}), r, 35), kYellow, 4);
  Shape body =
      Rotate(Union({Ellipse(r, {52, 120}), Polygon({r + Vec2(-50, 40), r + Vec2(-92, 120), r + Vec2(-40, 100)}),
                    Polygon({r + Vec2(50, 40), r + Vec2(92, 120), r + Vec2(40, 100)})}),
             r, 35);
  c.Fill(Grow(body, 8), kInk);
  c.Fill(body, Linear(r - Vec2(60, 0), r + Vec2(60, 0), kWhite, kSilver));
  // The nose is cut from the upright hull, its top 50 pixels, and turned afterwards, so the edge
  // of the red runs square across the rocket.
  c.Fill(Rotate(Intersect(Ellipse(r, {52, 120}), Rect(r - Vec2(60, 120), r + Vec2(60, -70))), r, 35), kRed);
  // A disc needs no turning, only its centre does: this is the point 20 pixels above `r` turned by
  // 0.61 radians, about 35 degrees. Change it along with the angle of the hull.
  const Vec2 window = r + Vec2(std::sin(0.61f) * 20, -std::cos(0.61f) * 20);
  c.Fill(Circle(window, 28), kInk);
  c.Fill(Circle(window, 21), Linear(window - Vec2(0, 21), window + Vec2(0, 21), Hex(0x9BE7FF), Hex(0x3A8FD8)));
  DrawLabel(c, font, "STAR PILOT", 120, {w * 0.3f, h * 0.3f},
            Linear({0, h * 0.22f}, {0, h * 0.38f}, kWhite, Hex(0x9BE7FF)), 10, Align::Centre, w * 0.52f);
  DrawLabel(c, font, "Fly through 100 galaxies", 40, {w * 0.3f, h * 0.45f}, kCloud, 4, Align::Centre, w * 0.5f);
  // The reward ribbon.
  Shape ribbon = RoundRect({w * 0.08f, h * 0.6f}, {w * 0.52f, h * 0.8f}, 30);
  c.Shadow(Grow(ribbon, 6), {0, 8}, 12, kShadow);
  c.Fill(Grow(ribbon, 6), kInk);
  c.Fill(ribbon, Linear({0, h * 0.6f}, {0, h * 0.8f}, Lighter(kPurple, 0.2f), kPurple));
  DrawCoin(c, {w * 0.15f, h * 0.7f}, 56);
  DrawLabel(c, font, "+100 COINS", 72, {w * 0.34f, h * 0.7f},
            Linear({0, h * 0.64f}, {0, h * 0.76f}, Lighter(kYellow, 0.4f), kGold), 6, Align::Centre, w * 0.3f);
  AdTag(c, font, {24, 20}, 40);
}

}  // namespace

// The sizes given here belong to the layouts: the drawing functions mix fractions of the canvas
// with fixed pixel offsets, so another size would shift parts against each other.
void AddAdPictures(Catalog& catalog) {
  const Font& font = catalog.font();
  catalog.Add("ads/banner.png", 320, 50, "house banner ad: GEM BLAST with a PLAY button",
              [&font](Canvas& c) { DrawBanner(c, font); });
  catalog.Add("ads/interstitial.png", 1280, 720, "house interstitial ad: GEM BLAST, a gem board and PLAY NOW",
              [&font](Canvas& c) { DrawInterstitial(c, font); });
  catalog.Add("ads/rewarded.png", 1280, 720, "house rewarded video frame: STAR PILOT with a +100 COINS ribbon",
              [&font](Canvas& c) { DrawRewarded(c, font); });
}

}  // namespace art
