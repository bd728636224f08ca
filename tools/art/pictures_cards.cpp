// Name cards: one per circuit (a landscape of its theme under its name, for the carousel) and one per racer
// (for the standings' rows).
#include <cmath>
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

// Three stacked triangles, wider towards the bottom. For h = 100 they span 100 to 57, 78 to 41 and
// 56 to 25 above `base`, so neighbours overlap and leave no gap. The lowest edge stays a quarter
// of `h` above `base`, which matters when placing a tree on the ground.
Shape Pine(Vec2 base, float h) {
  const float w = h * 0.42f;
  std::vector<Shape> tiers;
  for (int i = 0; i < 3; ++i) {
    const float top = base.y - h + i * h * 0.22f, bottom = base.y - h * 0.25f - (2 - i) * h * 0.16f;
    const float half = w * (0.45f + i * 0.28f);
    tiers.push_back(Polygon({{base.x, top}, {base.x + half, bottom}, {base.x - half, bottom}}));
  }
  return Union(tiers);
}

// Every card's road sweeps across the same arc, just above the name band.
Vec2 kRoadCentre(float w, float h) { return {w * 0.5f, h * 1.04f}; }
// On a 512x256 card the arc peaks at y = 153.6 in the middle and falls to about 185 at the sides,
// just below the band's top at 180. The ellipse is wider than the card, so the road runs off both
// edges.
Vec2 kRoadRadii(float w, float h) { return {w * 0.72f, h * 0.44f}; }

// A road sweeping through the landscape along a large ellipse.
void DrawRoad(Canvas& c, const Shape& clip, Vec2 centre, Vec2 radii, float width) {
  // Strokes of the same curve get narrower from layer to layer, and what a later one leaves
  // uncovered becomes the edge. For a width of 34 they are 46 for ink, 40 for the kerb and 30 for
  // the asphalt.
  const Shape curve = Ellipse(centre, radii);
  c.Fill(Intersect(clip, Stroke(curve, width + 12)), kInk);
  Shape kerb = Stroke(curve, width + 6);
  c.Fill(Intersect(clip, kerb), kWhite);
  // Stripes depend on x alone and repeat every 36 pixels, 18 of them red. Adding 4000 keeps the
  // argument of fmod positive; left of zero it would return negative values, which all pass the
  // test. The pattern has no end of its own, so it borrows the kerb's bounds.
  Shape stripes{[](Vec2 p) { return std::fmod(p.x + 4000.f, 36.f) < 18 ? -1.f : 1.f; }, kerb.bounds};
  c.Fill(Intersect(clip, Intersect(kerb, stripes)), kRed);
  c.Fill(Intersect(clip, Stroke(curve, width - 4)), Hex(0x454B60));
  Shape dashes{[](Vec2 p) { return std::fmod(p.x + 4000.f, 44.f) < 24 ? -1.f : 1.f; }, kerb.bounds};
  c.Fill(Intersect(clip, Intersect(Stroke(curve, 4), dashes)), WithAlpha(kWhite, 0.85f));
}

// Paints from back to front, so the order within a case decides what hides what. The two lambdas
// clip to the card, and DrawRoad gets `clip` to do the same itself. A theme outside 0 to 4 falls
// through to the volcano.
void Landscape(Canvas& c, const Shape& clip, int theme) {
  const float w = float(c.width()), h = float(c.height());
  auto fill = [&](const Shape& s, const Paint& p) { c.Fill(Intersect(clip, s), p); };
  auto fillc = [&](const Shape& s, Rgba col) { c.Fill(Intersect(clip, s), col); };
  const Shape sky = Rect({0, 0}, {w, h});
  switch (theme) {
    case 0: {  // beach at sunset
      fill(sky, Linear({0, 0}, {0, h * 0.55f}, {{0, Hex(0x6A4BC4)}, {0.5f, Hex(0xF25C9A)}, {1, Hex(0xFFC06A)}}));
      // The sun's centre lies on the horizon at 0.5 h, and the sea painted next covers its lower
      // half.
      fillc(Circle({w * 0.62f, h * 0.5f}, 60), WithAlpha(Hex(0xFFE08A), 0.5f));
      fillc(Circle({w * 0.62f, h * 0.5f}, 46), Hex(0xFFE9A8));
      fill(Rect({0, h * 0.5f}, {w, h * 0.68f}), Linear({0, h * 0.5f}, {0, h * 0.68f}, Hex(0x3D7BD9), Hex(0x2356A8)));
      // Glints on the water get shorter downwards, centred below the sun: on a card 512 wide the
      // first is about 143 pixels long between its end points and the last about 35.
      for (int i = 0; i < 4; ++i)
        fillc(Capsule({w * 0.48f + i * 18.f, h * 0.54f + i * 9.f}, {w * 0.76f - i * 18.f, h * 0.54f + i * 9.f}, 2),
              WithAlpha(Hex(0xFFE9A8), 0.6f));
      fillc(Ellipse({w * 0.5f, h * 1.05f}, {w * 0.8f, h * 0.45f}), Hex(0xF3D28B));
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      const Vec2 trunkBase(w * 0.86f, h * 0.9f), trunkTop(w * 0.8f, h * 0.3f);
      fillc(Capsule(trunkBase, trunkTop, 9), kInk);
      fillc(Capsule(trunkBase, trunkTop, 6), Hex(0x8A5A2B));
      std::vector<Shape> leaves;
      // Angles are in degrees, with y pointing down, so 25 and 155 droop while 240 and 295 rise. A
      // leaf's centre is 30 pixels out from the trunk's top, and the leaf turns by the same angle,
      // so its long axis points away from the trunk.
      for (float a : {155.f, 195.f, 240.f, 295.f, 340.f, 25.f}) {
        const Vec2 at = trunkTop + Vec2(std::cos(a * 0.01745f), std::sin(a * 0.01745f)) * 30.f;
        leaves.push_back(Rotate(Ellipse(at, {34, 10}), at, a));
      }
      // Growing the union rather than single leaves puts ink around the crown only, with no lines
      // where leaves overlap.
      fillc(Grow(Union(leaves), 3), kInk);
      fillc(Union(leaves), Hex(0x2FA35A));
      fillc(Circle(trunkTop, 8), Hex(0x6B4420));
      break;
    }
    case 1: {  // pine forest
      fill(sky, Linear({0, 0}, {0, h * 0.6f}, Hex(0x5EC8FF), Hex(0xCFF1FF)));
      for (Vec2 cl : {Vec2(w * 0.2f, h * 0.18f), Vec2(w * 0.7f, h * 0.12f)})
        fillc(Union({Circle(cl, 18), Circle(cl + Vec2(22, 4), 14), Circle(cl + Vec2(-22, 6), 12)}),
              WithAlpha(kWhite, 0.9f));
      fillc(Ellipse({w * 0.25f, h * 0.75f}, {w * 0.5f, h * 0.35f}), Hex(0x7CCB5B));
      fillc(Ellipse({w * 0.85f, h * 0.8f}, {w * 0.5f, h * 0.38f}), Hex(0x5DB84A));
      // Heights alternate between 70 and 82 and the bases step through 0.55, 0.6 and 0.65 h, which
      // hides the even spacing. Each tree gets its outline and fill before the next, so
      // overlapping trees keep their outlines.
      for (int i = 0; i < 7; ++i) {
        const Vec2 base(w * (0.05f + i * 0.15f), h * (0.55f + 0.05f * (i % 3)));
        fillc(Grow(Pine(base, 70 + 12 * (i % 2)), 3), kInk);
        fillc(Pine(base, 70 + 12 * (i % 2)), i % 2 ? Hex(0x1F7A4A) : Hex(0x27905A));
      }
      fillc(Rect({0, h * 0.72f}, {w, h}), Hex(0x4FA83E));
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      break;
    }
    case 2: {  // red canyon
      fill(sky, Linear({0, 0}, {0, h * 0.6f}, Hex(0xFF9A4D), Hex(0xFFE2A0)));
      fillc(Circle({w * 0.8f, h * 0.2f}, 26), Hex(0xFFF4C8));
      fillc(Polygon({{0, h * 0.62f}, {w * 0.05f, h * 0.28f}, {w * 0.3f, h * 0.28f}, {w * 0.36f, h * 0.62f}}),
            Hex(0xC8502E));
      // The lighter cap widens downwards to follow the mesa's slopes, which at 0.33 h are at about
      // 0.043 w and 0.309 w.
      fillc(Polygon({{w * 0.05f, h * 0.28f}, {w * 0.3f, h * 0.28f}, {w * 0.31f, h * 0.33f}, {w * 0.04f, h * 0.33f}}),
            Hex(0xE06A3C));
      fillc(Polygon({{w * 0.55f, h * 0.64f}, {w * 0.62f, h * 0.36f}, {w * 0.8f, h * 0.36f}, {w * 0.88f, h * 0.64f}}),
            Hex(0xB24428));
      // Starts at 0.6 h, above the feet of both mesas at 0.62 h and 0.64 h, so they seem to stand
      // in the sand.
      fillc(Rect({0, h * 0.6f}, {w, h}), Hex(0xE9A25B));
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      const Vec2 cactus(w * 0.9f, h * 0.86f);
      // Pieces of an arm share end points, so the elbows close. Offsets are subtracted: a positive
      // x goes left, and -18 puts the second arm on the right.
      Shape cac =
          Union({Capsule(cactus, cactus - Vec2(0, 62), 9), Capsule(cactus - Vec2(0, 30), cactus - Vec2(22, 30), 7),
                 Capsule(cactus - Vec2(22, 30), cactus - Vec2(22, 50), 7),
                 Capsule(cactus - Vec2(0, 40), cactus - Vec2(-18, 40), 7),
                 Capsule(cactus - Vec2(-18, 40), cactus - Vec2(-18, 56), 7)});
      fillc(Grow(cac, 3), kInk);
      fillc(cac, Hex(0x3FA65A));
      break;
    }
    case 3: {  // frost peak
      fill(sky, Linear({0, 0}, {0, h * 0.6f}, Hex(0x7FB8F0), Hex(0xE4F3FF)));
      // The snow is the mountain's own triangle cut by a card-wide polygon with a jagged lower
      // edge 36 to 48 pixels below the summit. The cap therefore follows the slopes whatever
      // `half` is.
      auto peak = [&](float x, float top, float half, Rgba rock) {
        fillc(Polygon({{x, top}, {x + half, h * 0.7f}, {x - half, h * 0.7f}}), rock);
        fillc(Intersect(Polygon({{x, top}, {x + half, h * 0.7f}, {x - half, h * 0.7f}}), Polygon({{0, 0},
                                                                                                  {w, 0},
                                                                                                  {w, top + 38},
                                                                                                  {x + 18, top + 46},
                                                                                                  {x, top + 36},
                                                                                                  {x - 18, top + 48},
                                                                                                  {0, top + 38}})),
              kWhite);
      };
      peak(w * 0.3f, h * 0.12f, 150, Hex(0x7D8FB3));
      // Overlaps the first peak and is painted second, so the lower mountain stands in front.
      peak(w * 0.7f, h * 0.22f, 130, Hex(0x6A7CA3));
      fillc(Rect({0, h * 0.66f}, {w, h}), Hex(0xF4FAFF));
      for (int i = 0; i < 4; ++i) {
        const Vec2 base(w * (0.08f + i * 0.3f), h * 0.8f);
        fillc(Grow(Pine(base, 56), 3), kInk);
        fillc(Pine(base, 56), Hex(0x2A7A6A));
        // Snow covers the top 14 of the tree's 56 pixels; the box is wider than the tree, so only
        // its lower edge cuts.
        fillc(Intersect(Pine(base, 56), Rect(base - Vec2(40, 56), base + Vec2(40, -42))), kWhite);
      }
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      break;
    }
    case 4: {  // neon city at night
      fill(sky, Linear({0, 0}, {0, h}, Hex(0x120B3A), Hex(0x4A1F7A)));
      for (int i = 0; i < 18; ++i)
        fillc(Circle({std::fmod(i * 97.f, w), std::fmod(i * 31.f, h * 0.35f) + 6}, 1.6f), WithAlpha(kWhite, 0.8f));
      const float heights[] = {0.35f, 0.55f, 0.42f, 0.7f, 0.5f, 0.62f, 0.38f, 0.58f};
      for (int i = 0; i < 8; ++i) {
        // An eighth of the card per building, less 4 pixels on each side, leaves gaps of 8. On a
        // card 256 high, a height of 0.7 puts the roof at 76.8 - 20 = 56.8.
        const float x0 = i * w / 8.f + 4, x1 = (i + 1) * w / 8.f - 4, top = h * (1 - heights[i]) - 20;
        fillc(Rect({x0, top}, {x1, h}), i % 2 ? Hex(0x2A2660) : Hex(0x221E50));
        // Windows sit on a 14 by 16 grid, and remainders of their position choose which stay dark
        // and which colour the others get, so the pattern is the same on each run. In the first
        // building the window at (12, 156.4) gives 553 % 5 = 3, lit, and 168 % 3 = 0, cyan.
        for (float y = top + 10; y < h * 0.8f; y += 16)
          for (float x = x0 + 8; x < x1 - 8; x += 14)
            if (int(x * 7 + y * 3) % 5 != 0)
              fillc(Rect({x, y}, {x + 6, y + 8}), int(x + y) % 3 ? Hex(0xFFD66B) : Hex(0x6BE6FF));
        fillc(Rect({x0, top}, {x1, top + 3}), i % 2 ? kPink : kCyan);
      }
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      break;
    }
    default: {  // volcano
      fill(sky, Linear({0, 0}, {0, h * 0.7f}, Hex(0x2A0E1E), Hex(0xB3402A)));
      Shape cone =
          Polygon({{w * 0.28f, h * 0.75f}, {w * 0.44f, h * 0.2f}, {w * 0.56f, h * 0.2f}, {w * 0.72f, h * 0.75f}});
      // The glow goes behind the cone, so it shows only around the summit.
      fillc(Circle({w * 0.5f, h * 0.16f}, 70), WithAlpha(Hex(0xFF7A2E), 0.5f));
      fillc(cone, Hex(0x4A2430));
      // The first two pieces meet at (0.46 w, 0.45 h) and form one bent stream; the third runs on
      // its own.
      Shape lava = Union({Capsule({w * 0.5f, h * 0.2f}, {w * 0.46f, h * 0.45f}, 6),
                          Capsule({w * 0.46f, h * 0.45f}, {w * 0.52f, h * 0.68f}, 5),
                          Capsule({w * 0.53f, h * 0.22f}, {w * 0.6f, h * 0.5f}, 4)});
      fillc(Grow(lava, 4), WithAlpha(Hex(0xFF5A1F), 0.5f));
      fillc(lava, Hex(0xFFB23F));
      // Slightly wider than the cone's flat top, 0.065 w against 0.06 w to either side, so it
      // covers the rim and the upper ends of the lava.
      fillc(Ellipse({w * 0.5f, h * 0.2f}, {w * 0.065f, 8}), Hex(0xFFD15A));
      fillc(Rect({0, h * 0.7f}, {w, h}), Hex(0x3A1C26));
      DrawRoad(c, clip, kRoadCentre(w, h), kRoadRadii(w, h), 34);
      break;
    }
  }
}

// The card ends 10 pixels above the canvas edge to leave room for its shadow. The landscape comes
// before the band and badge, which lie on top of it.
void DrawCircuitCard(Canvas& c, const Font& font, int index, const CircuitName& circuit) {
  const float w = float(c.width()), h = float(c.height());
  Shape card = RoundRect({6, 6}, {w - 6, h - 10}, 28);
  c.Shadow(card, {0, 5}, 8, kShadow);
  c.Fill(card, kInk);
  Shape inner = Grow(card, -6);
  Landscape(c, inner, circuit.landscape);
  // Name band along the bottom, number badge in the corner.
  const float bandTop = h - 76;
  // The rectangle runs to the canvas edge but `inner` ends at h - 16, so 60 pixels of the band
  // show. Without its 4 pixel yellow line their middle is bandTop + 32, where the name goes.
  c.Fill(Intersect(inner, Rect({0, bandTop}, {w, h})), WithAlpha(kInk, 0.78f));
  c.Fill(Intersect(inner, Rect({0, bandTop}, {w, bandTop + 4})), kYellow);
  DrawLabel(c, font, circuit.name, 46, {w * 0.5f, bandTop + 32}, kWhite, 4, Align::Centre, w - 60);
  const Vec2 badge(44, 44);
  c.Fill(Circle(badge, 26), kInk);
  c.Fill(Circle(badge, 21), kYellow);
  DrawLabel(c, font, std::to_string(index + 1), 34, badge, kInk, 0);
}

void DrawRacerCard(Canvas& c, const Font& font, const Racer& racer) {
  const float w = float(c.width()), h = float(c.height());
  const Rgba color = racer.color;
  // The radius is half the pill's height, so both ends are half circles: for h = 64 it is 52 high
  // with a radius of 26.
  Shape pill = RoundRect({4, 4}, {w - 4, h - 8}, (h - 12) * 0.5f);
  c.Shadow(pill, {0, 3}, 5, kShadow);
  c.Fill(pill, kInk);
  Shape inner = Grow(pill, -4);
  c.Fill(inner, Linear({0, 8}, {0, h - 12}, Lighter(color, 0.2f), Darker(color, 0.1f)));
  c.Fill(Intersect(inner, Rect({0, 0}, {w, h * 0.36f})), WithAlpha(kWhite, 0.2f));
  const Vec2 head(h * 0.5f + 2, h * 0.5f - 2);
  c.Fill(Circle(head, h * 0.36f), kInk);
  // The white disc separates the helmet from the pill, which is filled with shades of the same
  // racer colour.
  c.Fill(Circle(head, h * 0.36f - 3), kWhite);
  c.Fill(icon::Helmet(head + Vec2(-2, 0), h * 0.56f), color);
  DrawLabel(c, font, racer.name, h * 0.62f, {h + 10, h * 0.5f - 2}, kWhite, 3, Align::Left, w - h - 30);
}

}  // namespace

void AddCardPictures(Catalog& catalog) {
  const Font& font = catalog.font();
  const auto& circuits = catalog.facts().circuits;
  const auto& racers = catalog.facts().racers;
  // The position in the facts becomes the file number, so reordering the circuits renames their
  // pictures. The drawing functions refer to the entries instead of copying them, so the facts
  // must stay in place until the last picture is drawn.
  for (int i = 0; i < int(circuits.size()); ++i)
    catalog.Add("cards/circuit_" + std::to_string(i) + ".png", 512, 256,
                "circuit " + std::to_string(i) + " name card: \"" + circuits[i].name + "\" over a " +
                    circuits[i].theme + " landscape",
                [i, &font, &c0 = circuits[i]](Canvas& c) { DrawCircuitCard(c, font, i, c0); });
  for (int i = 0; i < int(racers.size()); ++i)
    catalog.Add(
        "cards/racer_" + std::to_string(i) + ".png", 320, 64,
        "racer " + std::to_string(i) + " name card: \"" + racers[i].name + "\"" + (i == 0 ? " (the player)" : ""),
        [&font, &racer = racers[i]](Canvas& c) { DrawRacerCard(c, font, racer); });
}

}  // namespace art
