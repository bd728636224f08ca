// The game's icon for desktop menus, in the sizes of the hicolor icon theme: a checkered flag over a road
// bend on a rounded tile. Drawn in a 512-unit box and scaled, so every size is drawn, never resampled.
#include <cmath>
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

void DrawIcon(Canvas& c) {
  const float k = float(c.width()) / 512.f;
  auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
  const Shape tile = RoundRect(at(16, 16), at(496, 496), 96 * k);
  c.Fill(tile, Linear(at(0, 16), at(0, 496), Hex(0x2F4FA8), Hex(0x141E46)));
  // The road: a wide bend from the lower left to the right, with red and white kerbs.
  const Shape bend = Circle(at(256, 700), 430 * k);
  const Shape road = Intersect(tile, Stroke(bend, 120 * k));
  c.Fill(Intersect(tile, Stroke(bend, 150 * k)), kWhite);
  Shape kerbStripes{[k](Vec2 p) { return std::fmod(p.x + 4000.f * k, 56.f * k) < 28.f * k ? -1.f : 1.f; },
                    tile.bounds};
  c.Fill(Intersect(Intersect(tile, Stroke(bend, 150 * k)), kerbStripes), kRed);
  c.Fill(road, Hex(0x454B60));
  if (c.width() >= 48) c.Fill(Intersect(tile, Stroke(bend, 8 * k)), WithAlpha(kWhite, 0.85f));
  // The flag on its pole, waving over the bend.
  c.Fill(Capsule(at(150, 110), at(150, 330), 12 * k), kSilver);
  const Shape flag = Polygon({at(162, 110), at(400, 86), at(412, 226), at(162, 250)});
  DrawCheckers(c, flag, at(162, 110), c.width() >= 32 ? 40 * k : 70 * k, kWhite, kInk);
  c.Fill(Stroke(flag, 6 * k), WithAlpha(kInk, 0.6f));
}

}  // namespace

void AddAppIconPictures(Catalog& catalog) {
  for (int size : kIconSizes)
    catalog.Add("icons/circuitrush-" + std::to_string(size) + ".png", size, size,
                "the game's icon for desktop menus, " + std::to_string(size) + " pixels (installed into the hicolor theme)", DrawIcon);
}

}  // namespace art
