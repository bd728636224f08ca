// The garage and standings pictures: the five vehicles and four opponents seen from the side, the star rows
// of the acceleration and speed levels, the price tags and the tag of an owned vehicle.
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

// Exactly "hover" selects the hover car; any other kind, an empty string included, draws a bike.
// Sizes follow the canvas: at 256x160 the hover car is given 144 and about 220, the bike 148 and
// about 169.
void DrawVehicle(Canvas& c, const Vehicle& v) {
  const float w = float(c.width()), h = float(c.height());
  if (v.kind == "hover")
    DrawHoverCarSide(c, {w * 0.5f, h * 0.5f}, h - 16, w * 0.86f, v.color, v.accent);
  else
    DrawBikeSide(c, {w * 0.5f, h * 0.5f}, h - 12, w * 0.66f, v.color, v.accent);
}

// Five stars after a round icon: a bolt for acceleration, a gauge for speed.
void DrawStars(Canvas& c, bool acceleration, int level) {
  // The layout is measured from the height alone, so the canvas must be wide enough for the row:
  // at h = 72 the star centres run from x = 108 in steps of 61.92 to 355.68, on a canvas 400 wide.
  const float h = float(c.height());
  const Rgba color = acceleration ? kGold : kCyan;
  const Vec2 badge(h * 0.5f, h * 0.5f - 2);
  DrawRaisedCircle(c, badge, h * 0.5f - 3, acceleration ? kOrange : kBlue, 5, 4);
  DrawGlyph(c, acceleration ? icon::Bolt(badge - Vec2(0, 3), h * 0.55f) : icon::Gauge(badge - Vec2(0, 3), h * 0.55f));
  // Stars light from the left: level 3 lights i = 0, 1 and 2, level 0 none, and 5 or more the
  // whole row.
  for (int i = 0; i < 5; ++i) DrawStar(c, {h * 1.5f + i * h * 0.86f, h * 0.5f}, h * 0.42f, color, i < level);
}

// A price of 0 draws `word` on a green tag (FREE, OWNED).
void DrawPriceTag(Canvas& c, const Font& font, int price, const char* word = "FREE") {
  // The tag's midline is h * 0.5 - 4 because its body runs from y = 10 to h - 18. At h = 80 that
  // is 10 to 62 with its middle at 36, and the point, hole, coin and text sit on it.
  const float w = float(c.width()), h = float(c.height());
  // A luggage-tag outline: a point on the left with a hole.
  Shape tag = Grow(Polygon({{8, h * 0.5f - 4}, {34, 10}, {w - 14, 10}, {w - 14, h - 18}, {34, h - 18}}), 4);
  c.Shadow(Grow(tag, 4), {0, 3}, 6, kShadow);
  c.Fill(Grow(tag, 4), kInk);
  const Rgba color = price == 0 ? kGreen : kWhite;
  c.Fill(tag, Linear({0, 10}, {0, h - 18}, price == 0 ? Lighter(color, 0.2f) : kWhite, price == 0 ? color : kCloud));
  c.Fill(Circle({30, h * 0.5f - 4}, 6), kInk);
  // Returning here keeps the coin and the number off a word tag. With any other price `word` is
  // ignored.
  if (price == 0) {
    DrawLabel(c, font, word, h * 0.55f, {w * 0.56f, h * 0.5f - 4}, kWhite, 4, Align::Centre, w * 0.6f);
    return;
  }
  DrawCoin(c, {70, h * 0.5f - 4}, h * 0.3f);
  DrawLabel(c, font, std::to_string(price), h * 0.55f, {w * 0.62f, h * 0.5f - 4}, kInk, 0, Align::Centre, w * 0.55f);
}

}  // namespace

void AddGaragePictures(Catalog& catalog) {
  const Font& font = catalog.font();
  const auto& vehicles = catalog.facts().vehicles;
  const auto& racers = catalog.facts().racers;
  // The callback refers to the vehicle inside the facts instead of copying it, so that vector must
  // keep its elements in place until the picture is drawn.
  for (int i = 0; i < int(vehicles.size()); ++i)
    catalog.Add("vehicles/vehicle_" + std::to_string(i) + ".png", 256, 160,
                "player vehicle " + std::to_string(i) + " side view: " + vehicles[i].look,
                [&v = vehicles[i]](Canvas& c) { DrawVehicle(c, v); });
  // Starts at 1, so racers[0] gets no picture and the number in the file name stays the racer's
  // index.
  for (int i = 1; i < int(racers.size()); ++i)
    catalog.Add("vehicles/opponent_" + std::to_string(i) + ".png", 256, 160,
                "opponent " + std::to_string(i) + " (" + racers[i].name + ") car side view",
                [color = racers[i].color](Canvas& c) {
                  DrawCarSide(c, {c.width() * 0.5f, c.height() * 0.5f}, c.height() - 14.f, c.width() * 0.9f, color,
                              kInk);
                });
  // Level 0 has its own unlit row, which makes six pictures per stat.
  for (int level = 0; level <= 5; ++level) {
    catalog.Add(
        "stars/accel_" + std::to_string(level) + ".png", 400, 72,
        "acceleration level " + std::to_string(level) + ": bolt and " + std::to_string(level) + " of 5 gold stars lit",
        [level](Canvas& c) { DrawStars(c, true, level); });
    catalog.Add(
        "stars/speed_" + std::to_string(level) + ".png", 400, 72,
        "speed level " + std::to_string(level) + ": gauge and " + std::to_string(level) + " of 5 cyan stars lit",
        [level](Canvas& c) { DrawStars(c, false, level); });
  }
  for (int i = 0; i < int(vehicles.size()); ++i) {
    const int price = vehicles[i].price;
    catalog.Add("ui/price_" + std::to_string(i) + ".png", 256, 80,
                "price tag of vehicle " + std::to_string(i) + ": " +
                    (price == 0 ? std::string("FREE") : std::to_string(price) + " coins"),
                [price, &font](Canvas& c) { DrawPriceTag(c, font, price); });
  }
  // The price of 0 is what selects the word branch of DrawPriceTag.
  catalog.Add("ui/price_owned.png", 256, 80, "tag of a vehicle the player owns: OWNED",
              [&font](Canvas& c) { DrawPriceTag(c, font, 0, "OWNED"); });
}

}  // namespace art
