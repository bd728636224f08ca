// The eight achievement badges, each earned (in colour) and locked (grey, with a padlock). The title and how
// to earn it are written under the badge, so the pop-up explains itself.
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/game_names.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

Shape Garage(Vec2 c, float s) {
  Shape roof = Grow(
      Polygon({c + Vec2(0, -s * 0.42f), c + Vec2(s * 0.46f, -s * 0.12f), c + Vec2(-s * 0.46f, -s * 0.12f)}), s * 0.03f);
  Shape walls = Rect(c + Vec2(-s * 0.36f, -s * 0.14f), c + Vec2(s * 0.36f, s * 0.38f));
  Shape door = Rect(c + Vec2(-s * 0.24f, -s * 0.02f), c + Vec2(s * 0.24f, s * 0.38f));
  Shape slats = Union({Rect(c + Vec2(-s * 0.22f, s * 0.06f), c + Vec2(s * 0.22f, s * 0.1f)),
                       Rect(c + Vec2(-s * 0.22f, s * 0.16f), c + Vec2(s * 0.22f, s * 0.2f)),
                       Rect(c + Vec2(-s * 0.22f, s * 0.26f), c + Vec2(s * 0.22f, s * 0.3f))});
  // The slats go in after the door is cut out; joined to the walls earlier, they would be cut away
  // with it. They are 0.02 s narrower than the opening on either side, so a gap shows.
  return Union(Subtract(Union(roof, walls), door), slats);
}

// The badge's glyph; achievement 5 draws coins instead.
Shape Glyph(int n, Vec2 c, float s) {
  // Cases 0 and 2 share the trophy; DrawAchievement tells them apart by writing 1 or 10 on it. The
  // numbers are indices into kAchievements, so reordering that table means changing these cases
  // too.
  switch (n) {
    case 0:
      return icon::Trophy(c, s);
    case 1:
      return icon::Key(c, s);
    case 2:
      return icon::Trophy(c, s);
    case 3:
      return icon::Crown(c, s);
    case 4:
      return icon::Wrench(c, s);
    case 6:
      return Garage(c, s);
    default:
      return Union({icon::Laurel(c, s * 1.2f, true), icon::Laurel(c, s * 1.2f, false), Star(c, s * 0.36f, s * 0.16f)});
  }
}

void DrawAchievement(Canvas& c, const Font& font, int n, bool earned) {
  const auto& a = kAchievements[n];
  const float w = float(c.width());
  const Vec2 m(w * 0.5f, 110);
  const float r = 92;
  // A locked badge first moves halfway to slate and then loses its hue, so badges still differ
  // slightly in lightness.
  const Rgba color = earned ? a.color : Grey(Mix(a.color, kSlate, 0.5f));
  // Scalloped rim and the face.
  Shape rim = Grow(Star(m, r, r * 0.9f, 20), 3);
  // Shadow and ink use the rim grown by 5, and the rim is painted over them, which leaves a 5
  // pixel outline.
  c.Shadow(Grow(rim, 5), {0, 5}, 8, kShadow);
  c.Fill(Grow(rim, 5), kInk);
  c.Fill(rim, earned ? Darker(color, 0.25f) : Darker(color, 0.2f));
  c.Fill(Circle(m, r * 0.78f), kInk);
  c.Fill(Circle(m, r * 0.74f), Linear(m - Vec2(0, r), m + Vec2(0, r), Lighter(color, earned ? 0.35f : 0.15f), color));
  // The gloss ellipse reaches 0.74 r above the centre, so it is clipped to a disc of 0.7 r to stay
  // on the face.
  c.Fill(Intersect(Circle(m, r * 0.7f), Ellipse(m - Vec2(0, r * 0.4f), {r * 0.62f, r * 0.34f})),
         WithAlpha(kWhite, earned ? 0.25f : 0.1f));
  const Rgba glyphColor = earned ? kWhite : Lighter(kSlate, 0.35f);
  if (n == 5) {
    // Runs backwards so the lower left coin lands in front: the offsets are (14, -18), (0, -2),
    // then (-14, 14).
    for (int i = 2; i >= 0; --i) DrawCoin(c, m + Vec2(-14.f + i * 14.f, 14.f - i * 16.f), 30);
    // DrawCoin takes no colour, so a locked badge greys its coins with a veil over the whole face.
    if (!earned) c.Fill(Circle(m, r * 0.74f), WithAlpha(Grey(color), 0.6f));
  } else {
    Shape glyph = Glyph(n, m, r * 1.05f);
    DrawGlyph(c, glyph, glyphColor);
    if (n == 0 || n == 2)
      DrawLabel(c, font, n == 0 ? "1" : "10", r * 0.34f, m + Vec2(0, -r * 0.2f), earned ? color : kSlate, 0);
  }
  if (!earned) DrawPadlock(c, m + Vec2(r * 0.62f, r * 0.6f), 64, kSlate);
  // Title ribbon and the line that says how to earn it.
  const float ribbonY = 228;
  // Painted after the badge because they overlap: the outlined rim reaches down to about y = 210,
  // while the ribbon's ink starts at 200.
  Shape ribbon = RoundRect({10, ribbonY - 24}, {w - 10, ribbonY + 24}, 12);
  c.Shadow(Grow(ribbon, 4), {0, 3}, 5, kShadow);
  c.Fill(Grow(ribbon, 4), kInk);
  c.Fill(ribbon, earned ? Linear({0, ribbonY - 24}, {0, ribbonY + 24}, Lighter(kRed, 0.2f), kRed) : Solid(kSlate));
  DrawLabel(c, font, a.title, 36, {w * 0.5f, ribbonY}, earned ? kWhite : kCloud, 3, Align::Centre, w - 44);
  DrawLabel(c, font, a.line, 24, {w * 0.5f, 284}, earned ? kWhite : kCloud, 3, Align::Centre, w - 16);
}

}  // namespace

void AddAchievementPictures(Catalog& catalog) {
  const Font& font = catalog.font();
  // The drawing functions run after this loop has ended, so they copy `n` and refer to the font,
  // which must outlive the catalog's pictures.
  for (int n = 0; n < int(kAchievements.size()); ++n) {
    const std::string base = "achievements/achievement_" + std::to_string(n);
    const std::string what = std::string("\"") + kAchievements[n].title + "\" (" + kAchievements[n].line + ")";
    catalog.Add(base + ".png", 256, 320, "achievement " + std::to_string(n) + " earned: " + what,
                [n, &font](Canvas& c) { DrawAchievement(c, font, n, true); });
    catalog.Add(base + "_locked.png", 256, 320,
                "achievement " + std::to_string(n) + " locked: grey badge with a padlock",
                [n, &font](Canvas& c) { DrawAchievement(c, font, n, false); });
  }
}

}  // namespace art
