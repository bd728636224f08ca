// The race's pictures: the traffic light's four states, the podium's position badges and its two messages.
#include <cmath>
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

// Lamps top to bottom: red, amber, green. State 0 red, 1 red and amber, 2 amber, 3 green.
void DrawTrafficLight(Canvas& c, int state) {
  // `state` picks a row of `lit` and must be 0 to 3; the columns follow the lamp order of `lamps`.
  const float w = float(c.width()), h = float(c.height());
  const bool lit[4][3] = {{true, false, false}, {true, true, false}, {false, true, false}, {false, false, true}};
  const Rgba lamps[3] = {Hex(0xFF3B30), Hex(0xFFB300), Hex(0x2EE66B)};
  // The pole starts at h - 30 and the housing ends at h - 26, so the housing, painted later, hides
  // the joint. The pole's outline runs off the bottom edge, which leaves no ink line across its
  // foot.
  Shape pole = Rect({w * 0.42f, h - 30}, {w * 0.58f, h});
  Shape housing = RoundRect({14, 8}, {w - 14, h - 26}, 30);
  c.Shadow(Grow(housing, 5), {0, 4}, 8, kShadow);
  c.Fill(Grow(pole, 4), kInk);
  c.Fill(pole, kSlate);
  c.Fill(Grow(housing, 5), kInk);
  c.Fill(housing, Linear({14, 0}, {w - 14, 0}, Hex(0x4C566A), Hex(0x2E3440)));
  // Splits the housing into three equal slots. At h = 320 a slot is 90 px, so the lamp centres
  // fall at y = 57, 147 and 237.
  const float step = (h - 34 - 16) / 3.f;
  for (int i = 0; i < 3; ++i) {
    const Vec2 centre(w * 0.5f, 8 + 4 + step * (i + 0.5f));
    // The radius is limited by both the housing width and the slot height. At 128x320 the choices
    // are 38 and 37, so 37 wins and neighbouring lamps keep a gap.
    const float r = std::min(w * 0.5f - 26, step * 0.5f - 8);
    const bool on = lit[state][i];
    // Visor above each lamp.
    c.Fill(Intersect(Circle(centre, r + 10), Rect(centre - Vec2(r + 12, r + 12), centre + Vec2(r + 12, -r * 0.35f))),
           Hex(0x1E2430));
    // This disc covers most of the visor cap, which has a radius of r + 10, and leaves a 6 px rim
    // showing above the lamp.
    c.Fill(Circle(centre, r + 4), kInk);
    if (on) {
      // The soft glow reaches past the ink ring, so it has to come before the lamp face. Lower
      // lamps are drawn later and their visors cover any glow that spills down.
      c.Fill(Circle(centre, r + 14), WithAlpha(lamps[i], 0.35f), 14);
      c.Fill(Circle(centre, r), Radial(centre - Vec2(r * 0.3f, r * 0.3f), r * 1.3f, Lighter(lamps[i], 0.6f), lamps[i]));
      c.Fill(Ellipse(centre - Vec2(r * 0.3f, r * 0.38f), {r * 0.34f, r * 0.22f}), WithAlpha(kWhite, 0.7f));
    } else {
      // Mixing with ink keeps a trace of the lamp's own hue, so an unlit lamp can still be told
      // from its neighbours.
      c.Fill(Circle(centre, r), Darker(Mix(lamps[i], kInk, 0.6f), 0.2f));
      c.Fill(Ellipse(centre - Vec2(r * 0.3f, r * 0.38f), {r * 0.3f, r * 0.18f}), WithAlpha(kWhite, 0.12f));
    }
  }
}

void DrawPositionBadge(Canvas& c, const Font& font, int place) {
  // Indexed by place - 1, so `place` must be 1 to 5. The order has to match the `medals` names in
  // AddRacePictures, which describe the same pictures.
  const Rgba colors[5] = {kGold, kSilver, kBronze, kBlue, kGreen};
  const Rgba color = colors[place - 1];
  // The medal sits above the middle to leave room for the tails. At 256 px its centre is y = 107.5
  // and r is 87, so the tail tips at 1.38 r reach about y = 228.
  const Vec2 m(c.width() * 0.5f, c.height() * 0.42f);
  const float r = c.width() * 0.34f;
  // Ribbon tails behind the medal.
  for (float side : {-1.f, 1.f}) {
    // `side` mirrors one outline to the left and right. The tops start inside the medal's radius,
    // where the scallop painted later hides them; the point at 1.18 r, between two at 1.38 r, cuts
    // the notch.
    Shape tail = Polygon({m + Vec2(side * r * 0.2f, r * 0.3f), m + Vec2(side * r * 0.75f, r * 0.4f),
                          m + Vec2(side * r * 0.85f, r * 1.38f), m + Vec2(side * r * 0.6f, r * 1.18f),
                          m + Vec2(side * r * 0.35f, r * 1.38f)});
    c.Fill(Grow(tail, 5), kInk);
    c.Fill(tail, side < 0 ? kRed : Darker(kRed, 0.15f));
  }
  // A 16-point star with nearly equal radii gives the wavy rim, and growing it by 0.04 r softens
  // the points.
  Shape scallop = Grow(Star(m, r * 1.02f, r * 0.9f, 16), r * 0.04f);
  c.Shadow(Grow(scallop, 5), {0, 5}, 8, kShadow);
  c.Fill(Grow(scallop, 5), kInk);
  c.Fill(scallop, Darker(color, 0.2f));
  c.Fill(Circle(m, r * 0.8f), kInk);
  c.Fill(Circle(m, r * 0.76f), Linear(m - Vec2(0, r), m + Vec2(0, r), Lighter(color, 0.4f), color));
  // The ellipse makes the shine on the upper half, and the circle clips it so that it stays inside
  // the medal's face.
  c.Fill(Intersect(Circle(m, r * 0.7f), Ellipse(m - Vec2(0, r * 0.42f), {r * 0.66f, r * 0.36f})),
         WithAlpha(kWhite, 0.25f));
  const std::string text = std::to_string(place) + "\u00ba";
  DrawLabel(c, font, text, r * 1.25f, m + Vec2(r * 0.02f, r * 0.02f), kWhite, 6, Align::Centre, r * 1.3f);
}

// A ribbon banner with folded ends carrying a message.
void DrawBanner(Canvas& c, const Font& font, const char* text, Rgba color, bool confetti) {
  const float w = float(c.width()), h = float(c.height());
  const float top = h * 0.18f, bottom = h * 0.78f;
  for (float side : {-1.f, 1.f}) {
    // Each end is measured inwards from its own edge, since side * -w is positive on the left and
    // negative on the right. At w = 800 the left end spans x = 8 to 128 with its notch at 40, the
    // right one 672 to 792 with its notch at 760.
    const float x = side < 0 ? 0.f : w;
    Shape end = Polygon({{x + side * -w * 0.16f, top + 22},
                         {x + side * -w * 0.01f, top + 22},
                         {x + side * -w * 0.05f, (top + bottom) * 0.5f + 22},
                         {x + side * -w * 0.01f, bottom + 22},
                         {x + side * -w * 0.16f, bottom + 22}});
    c.Fill(Grow(end, 5), kInk);
    c.Fill(end, Darker(color, 0.3f));
  }
  // Painted after the ends, the band hides their inner 48 px (x = 80 to 128 on the left at w =
  // 800). The ends hang 22 px lower, which makes them look folded behind it.
  Shape band = Polygon({{w * 0.1f, top}, {w * 0.9f, top}, {w * 0.9f, bottom}, {w * 0.1f, bottom}});
  c.Shadow(Grow(band, 5), {0, 5}, 8, kShadow);
  c.Fill(Grow(band, 5), kInk);
  c.Fill(band, Linear({0, top}, {0, bottom}, Lighter(color, 0.2f), Darker(color, 0.05f)));
  c.Fill(Rect({w * 0.1f, top + 8}, {w * 0.9f, top + 12}), WithAlpha(kWhite, 0.35f));
  c.Fill(Rect({w * 0.1f, bottom - 12}, {w * 0.9f, bottom - 8}), WithAlpha(kInk, 0.25f));
  if (confetti) {
    // Each row holds x and y on an 800x200 layout, half the width in pixels, and a rotation. The
    // position scales with the canvas but the size does not: the first piece is 20 by 10 px,
    // centred on (60, 30).
    const float bits[][4] = {{60, 30, 10, 20},  {150, 20, 8, -30},  {690, 24, 10, 40}, {760, 60, 8, 10},
                             {40, 170, 9, -20}, {740, 175, 10, 30}, {110, 180, 7, 60}, {680, 186, 8, -50}};
    const Rgba colors[] = {kCyan, kPink, kGreen, kPurple};
    // The count must match the rows of `bits`; the four colours repeat after i = 3.
    for (int i = 0; i < 8; ++i) {
      const Vec2 p(bits[i][0] / 800.f * w, bits[i][1] / 200.f * h);
      c.Fill(Rotate(RoundRect(p - Vec2(bits[i][2], bits[i][2] * 0.5f), p + Vec2(bits[i][2], bits[i][2] * 0.5f), 2), p,
                    bits[i][3]),
             colors[i % 4]);
    }
    for (float x : {w * 0.17f, w * 0.83f}) {
      c.Fill(Grow(Star({x, (top + bottom) * 0.5f}, 30, 14), 5), kInk);
      c.Fill(Star({x, (top + bottom) * 0.5f}, 30, 14), kYellow);
    }
  }
  DrawLabel(c, font, text, (bottom - top) * 0.72f, {w * 0.5f, (top + bottom) * 0.5f}, kWhite, 7, Align::Centre,
            w * 0.58f);
}

}  // namespace

void AddRacePictures(Catalog& catalog) {
  const Font& font = catalog.font();
  // The order must follow the rows of `lit` in DrawTrafficLight, because i selects both the
  // drawing and its description.
  const char* states[] = {"red", "red and amber", "amber", "green (go)"};
  for (int i = 0; i < 4; ++i)
    catalog.Add("ui/traffic_light_" + std::to_string(i) + ".png", 128, 320,
                std::string("start light, state ") + std::to_string(i) + ": " + states[i] + " lit",
                [i](Canvas& c) { DrawTrafficLight(c, i); });
  const char* medals[] = {"gold", "silver", "bronze", "blue", "green"};
  // Places count from 1 while the podium's rows count from 0, so place 1 is described as row 0.
  for (int place = 1; place <= 5; ++place)
    catalog.Add("ui/position_" + std::to_string(place) + ".png", 256, 256,
                std::string(medals[place - 1]) + " rosette \"" + std::to_string(place) +
                    "\u00ba\" for the podium's row " + std::to_string(place - 1),
                [place, &font](Canvas& c) { DrawPositionBadge(c, font, place); });
  catalog.Add("ui/podium_won.png", 800, 200, "podium message when the player tops the table: gold banner \"YOU WON!\"",
              [&font](Canvas& c) { DrawBanner(c, font, "YOU WON!", kGold, true); });
  catalog.Add("ui/podium_lost.png", 800, 200, "podium message otherwise: blue banner \"WELL RACED!\"",
              [&font](Canvas& c) { DrawBanner(c, font, "WELL RACED!", kBlue, false); });
}

}  // namespace art
