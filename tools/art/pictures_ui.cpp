// Buttons, panels, icon buttons, driving controls, switches, the pointer hand, the coin, the padlock,
// the logo and the menu background.
#include <cmath>
#include <string>

#include "tools/art/catalog.h"
#include "tools/art/icons.h"
#include "tools/art/style.h"
#include "tools/art/widgets.h"

namespace art {

using namespace style;

namespace {

constexpr float kPi = 3.14159265358979f;

// Text buttons: 256x96, stretched by 9-slice. Corners and the lip stay inside the borders.
constexpr int kButtonW = 256, kButtonH = 96;
// Opposite borders must leave something to stretch: 40 + 40 of 256 leaves 176 px across, and 48 +
// 40 of 96 leaves just 8 px down. A taller lip or a larger corner needs these numbers checked
// again.
constexpr Border kButtonBorder = {40, 48, 40, 40};

// The box stops 6 px above the canvas bottom but 2 px from the other edges.
void TextButton(Canvas& c, Rgba color) {
  DrawRaisedBox(c, {2, 2, float(c.width()) - 2, float(c.height()) - 6}, 26, color, 10, 5, 26);
}

// `glyph` must already be built around the canvas centre, as it is merely moved up 6 px here. On a
// 128 px canvas the disc is centred at y = 62 with radius 58 and the glyph at y = 58, which
// offsets it towards the raised face.
void RoundIcon(Canvas& c, Rgba color, const Shape& glyph) {
  DrawRaisedCircle(c, c.centre() - Vec2(0, 2), c.width() * 0.5f - 6, color, 8, 5);
  DrawGlyph(c, Translate(glyph, {0, -6}));
}

// Builds the hand from overlapping parts joined into one outline. `o` is the origin and `k` the
// scale; k multiplies the radii as well as the points, so the proportions hold at any size.
Shape Hand(Vec2 o, float k) {
  auto P = [&](float x, float y) { return o + Vec2(x, y) * k; };
  // The finger's lower end at y = 64 lies inside the palm, which begins at y = 56, so the union
  // shows no gap. Its top is 16 - 11 = 5 units below the origin.
  Shape finger = Capsule(P(46, 16), P(46, 64), 11 * k);
  Shape palm = RoundRect(P(34, 56), P(100, 112), 20 * k);
  Shape knuckles = Union({Circle(P(66, 62), 11 * k), Circle(P(82, 65), 11 * k), Circle(P(96, 70), 10 * k)});
  Shape thumb = Capsule(P(38, 92), P(20, 70), 10 * k);
  return Union({finger, palm, knuckles, thumb});
}

void DrawHand(Canvas& c) {
  // This offset decides where the fingertip lands: x = 4 + 46 = 50 and y = 5. Moving it, or the
  // finger in Hand, also changes the pixel and the pivot given for pointer_hand.png.
  const Vec2 o(4, 0);
  Shape hand = Hand(o, 1);
  Shape cuff = RoundRect(o + Vec2(40, 104), o + Vec2(100, 124), 6);
  // Hand and cuff are united before growing, so one shadow and one outline run around both and no
  // ink line separates them. The cuff is filled after the hand because it overlaps the palm from y
  // = 104 to 112.
  c.Shadow(Grow(Union(hand, cuff), 4), {3, 4}, 6, kShadow);
  c.Fill(Grow(Union(hand, cuff), 4), kInk);
  c.Fill(hand, Linear(o + Vec2(30, 20), o + Vec2(100, 110), kWhite, Hex(0xD6E2F5)));
  // Creases between the folded fingers.
  for (Vec2 a : {Vec2(74, 58), Vec2(89, 62)}) c.Fill(Capsule(o + a, o + a + Vec2(0, 12), 1.6f), WithAlpha(kInk, 0.7f));
  c.Fill(Capsule(o + Vec2(46, 64), o + Vec2(58, 66), 1.6f), WithAlpha(kInk, 0.5f));
  c.Fill(cuff, kBlue);
  c.Fill(Rect(o + Vec2(40, 104), o + Vec2(100, 110)), Lighter(kBlue, 0.3f));
}

// DrawSwitch treats whatever is neither Sound nor Vibration as Ghost, so a new value needs its own
// branch there.
enum class SwitchGlyph { Sound, Vibration, Ghost };

void DrawSwitch(Canvas& c, SwitchGlyph kind, bool on) {
  // Glyph and slash share this centre, 4 px above the disc's, so the cut and the red stroke line
  // up.
  const Vec2 m = c.centre() - Vec2(0, 6);
  const float s = c.width() * 0.62f;
  DrawRaisedCircle(c, c.centre() - Vec2(0, 2), c.width() * 0.5f - 6, on ? kGreen : kSlate, 10, 6);
  // Each symbol is joined into one shape first, so that in the off state the slash also cuts
  // through the waves or the shake marks.
  Shape glyph = kind == SwitchGlyph::Sound       ? Union(icon::Speaker(m, s), icon::SoundWaves(m + Vec2(s * 0.08f, 0), s))
                : kind == SwitchGlyph::Vibration ? Union(icon::Phone(m, s), icon::Shake(m, s))
                                                 : icon::Ghost(m, s);
  if (!on) {
    // The glyph is cut where the slash crosses it, so the slash reads on top.
    glyph = Subtract(glyph, Grow(icon::Slash(m, s), 6));
    // The cut is 6 px wider than the slash on each side, which leaves a band of the grey disc
    // between the glyph and the red stroke.
    DrawGlyph(c, glyph);
    DrawGlyph(c, icon::Slash(m, s), kRed);
  } else {
    DrawGlyph(c, glyph);
  }
}

void DrawPedal(Canvas& c, bool accelerate) {
  const float w = float(c.width()), h = float(c.height());
  const Rgba color = accelerate ? kGreen : kRed;
  DrawRaisedBox(c, {4, 4, w - 4, h - 8}, 30, color, 12, 6);
  // Grip ribs across the face.
  for (int i = 0; i < 4; ++i) {
    // The ribs start at a share of the height but step by a fixed 18 px. At h = 220 they begin at
    // y = 114.4 and the last one ends at 176.4, above the box's bottom at 212.
    const float y = h * 0.52f + i * 18.f;
    c.Fill(RoundRect({w * 0.22f, y}, {w * 0.78f, y + 8}, 4), WithAlpha(Darker(color, 0.35f), 0.9f));
  }
  const Vec2 m(w * 0.5f, h * 0.3f);
  // The accelerator has two chevrons 28 px apart, turned by -90 to point up; the brake has two
  // flat bars 60 px wide. Both symbols sit in the upper part, clear of the ribs.
  Shape glyph = accelerate ? Union(icon::Chevron(m + Vec2(0, 10), 64, -90), icon::Chevron(m - Vec2(0, 18), 64, -90))
                           : Union(RoundRect(m + Vec2(-30, -22), m + Vec2(30, -8), 6),
                                   RoundRect(m + Vec2(-30, 6), m + Vec2(30, 20), 6));
  DrawGlyph(c, glyph);
}

void DrawSteer(Canvas& c, bool left) {
  const Vec2 m = c.centre() - Vec2(0, 6);
  const float s = c.width() * 0.5f;
  DrawRaisedCircle(c, c.centre() - Vec2(0, 2), c.width() * 0.5f - 6, kBlue, 10, 6);
  // `dir` turns the arrowhead and `side` mirrors the offsets, so the two must agree. At 180 px the
  // left button puts the head's centre at x = 81 and the tail from 135 to 108; the right one has
  // them at 99 and 45 to 72.
  const float dir = left ? 180.f : 0.f;
  const float side = left ? -1.f : 1.f;
  Shape glyph = Union(icon::Triangle(m + Vec2(side * s * 0.1f, 0), s * 1.25f, dir),
                      Capsule(m - Vec2(side * s * 0.5f, 0), m - Vec2(side * s * 0.2f, 0), s * 0.13f));
  DrawGlyph(c, glyph);
}

void DrawBackground(Canvas& c) {
  const float w = float(c.width()), h = float(c.height());
  Shape all = Rect({0, 0}, {w, h});
  c.Fill(all, Linear({0, 0}, {w * 0.4f, h}, {{0, Hex(0x2B4AC8)}, {0.6f, Hex(0x4A35B8)}, {1, Hex(0x6A2FAE)}}));
  // Sun rays from above the centre.
  const Vec2 sun(w * 0.5f, h * 0.32f);
  // Sixteen wedges start 22.5 degrees apart and are 11.25 wide, so light and dark alternate
  // evenly. Their length of 1600 px exceeds the roughly 806 px from the sun to the farthest corner
  // of a 1280x720 canvas, so no ray ends in view.
  for (int i = 0; i < 16; ++i) {
    const float a0 = i * 2 * kPi / 16, a1 = a0 + kPi / 16;
    c.Fill(Polygon(
               {sun, sun + Vec2(std::cos(a0), std::sin(a0)) * 1600.f, sun + Vec2(std::cos(a1), std::sin(a1)) * 1600.f}),
           WithAlpha(kWhite, 0.045f));
  }
  c.Fill(Circle(sun, 420), WithAlpha(Hex(0x8FA8FF), 0.18f), 260);
  // Hills and a road sweeping across the bottom.
  c.Fill(Ellipse({w * 0.2f, h * 1.05f}, {w * 0.55f, h * 0.35f}), Hex(0x3C2A8E));
  // Both hills are ellipses centred below the canvas, and at h = 720 both crest at y = 504. This
  // one is painted second and overlaps the first.
  c.Fill(Ellipse({w * 0.85f, h * 1.1f}, {w * 0.5f, h * 0.4f}), Hex(0x33247C));
  // The road follows the top of a large ellipse centred below the picture. At 1280x720 it peaks at
  // y = 518.4 in the middle and falls away to both sides.
  const Shape curve = Ellipse({w * 0.5f, h * 1.42f}, {w * 0.9f, h * 0.7f});
  Shape kerb = Stroke(curve, 116);
  Shape road = Stroke(curve, 96);
  // The strokes share one curve and must go from wide to narrow: 126 for the ink, 116 for the
  // kerb, 96 for the road. Each covers the middle of the one before and leaves its edges showing.
  c.Fill(Stroke(curve, 126), kInk);
  c.Fill(kerb, kWhite);
  // A shape built from a function that is negative inside. It tests x alone, which gives upright
  // stripes, 32 px on and 32 off: x = 0 gives 32, so white, and x = 32 gives 0, so red. Adding
  // 4000 keeps the operand positive left of the canvas, where fmod would otherwise return negative
  // values and paint solid red.
  Shape stripes{[](Vec2 p) { return std::fmod(p.x + 4000.f, 64.f) < 32 ? -1.f : 1.f; }, kerb.bounds};
  c.Fill(Intersect(kerb, stripes), kRed);
  c.Fill(road, Hex(0x3A3F55));
  // The same method with a period of 80: a dash covers x = 0 to 44, then a gap of 36 px follows.
  Shape dashes{[](Vec2 p) { return std::fmod(p.x + 4000.f, 80.f) < 44 ? -1.f : 1.f; }, road.bounds};
  c.Fill(Intersect(Stroke(curve, 6), dashes), WithAlpha(kWhite, 0.8f));
  // Speed streaks.
  const float streaks[][3] = {{90, 140, 260},   {150, 190, 180}, {1010, 120, 220},
                              {1060, 170, 150}, {60, 330, 140},  {1100, 300, 130}};
  // Each row holds the left end, the height and the length, so the first streak runs from x = 90
  // to 350 at y = 140. These are fixed pixels that do not scale with the canvas.
  for (const auto& s : streaks) c.Fill(Capsule({s[0], s[1]}, {s[0] + s[2], s[1]}, 5), WithAlpha(kWhite, 0.14f));
}

void DrawLogo(Canvas& c, const Font& font) {
  const float w = float(c.width()), h = float(c.height());
  // A red swoosh behind the lettering, a checkered flag band at its tail.
  Shape swoosh = Skew(RoundRect({w * 0.06f, h * 0.36f}, {w * 0.94f, h * 0.8f}, 40), h * 0.8f, 0.35f);
  c.Shadow(Grow(swoosh, 8), {0, 8}, 12, kShadow);
  c.Fill(Grow(swoosh, 8), kInk);
  c.Fill(swoosh, Linear({0, h * 0.36f}, {0, h * 0.8f}, Lighter(kRed, 0.15f), Darker(kRed, 0.15f)));
  // The flag's edge is skewed with the same pivot and slope as the swoosh, so it runs parallel to
  // the swoosh's slanted end. The intersection trims the rest to the rounded outline.
  Shape flag = Intersect(swoosh, Skew(Rect({w * 0.74f, 0}, {w, h}), h * 0.8f, 0.35f));
  DrawCheckers(c, flag, {0, h * 0.36f}, 22, kWhite, kInk);
  for (int i = 0; i < 3; ++i) {
    // Each lower line starts 12 px further left, so the three stagger along the slant.
    const float y = h * (0.45f + i * 0.1f);
    c.Fill(Capsule({w * 0.1f - i * 12, y}, {w * 0.22f - i * 12, y}, 5), WithAlpha(kWhite, 0.5f));
  }
  // "CIRCUIT" small above "RUSH" big, both leaning forward.
  const Paint gold =
      Linear({0, h * 0.1f}, {0, h * 0.9f}, {{0, Lighter(kYellow, 0.4f)}, {0.55f, kYellow}, {1, kOrange}});
  // Each word is skewed about a height of its own, near its lower part, so leaning it does not
  // push it far sideways. The equal slope of 0.2 keeps the two words parallel.
  Shape top = Skew(font.Text("CIRCUIT", 120, {w * 0.5f, h * 0.2f}, Align::Centre, w * 0.62f), h * 0.3f, 0.2f);
  Shape bottom = Skew(font.Text("RUSH", 190, {w * 0.5f, h * 0.6f}, Align::Centre, w * 0.62f), h * 0.72f, 0.2f);
  // Shadows and outlines of both words come before either face; otherwise the 10 px ink border of
  // the lower word could cover the letters of the upper one.
  for (const Shape& word : {top, bottom}) {
    c.Shadow(Grow(word, 10), {0, 9}, 8, kShadow);
    c.Fill(Grow(word, 10), kInk);
  }
  c.Fill(top, Solid(kWhite));
  // A dark copy 5 px lower, painted before the gold face, shows beneath the letters as their
  // thickness. It stays within the 10 px ink border.
  c.Fill(Translate(bottom, {0, 5}), Darker(kOrange, 0.25f));
  c.Fill(bottom, gold);
  // Shrinking the letters by 5 px leaves a gold rim around the shine, and the rectangle ends it at
  // 0.49 h, y = 188 on the 384 px canvas.
  c.Fill(Intersect(Grow(bottom, -5), Rect({0, 0}, {w, h * 0.49f})), WithAlpha(kWhite, 0.3f));
}

}  // namespace

void AddUiPictures(Catalog& catalog) {
  const Font& font = catalog.font();
  struct ButtonColor {
    const char* name;
    Rgba color;
    const char* use;
  };
  const ButtonColor buttons[] = {
      {"button", kBlue, "blue text button (the default)"},
      {"button_green", kGreen, "green text button (go, confirm, yes)"},
      {"button_orange", kOrange, "orange text button (buy, upgrade)"},
      {"button_red", kRed, "red text button (cancel, no, exit)"},
      {"button_purple", kPurple, "purple text button (watch a video)"},
      {"button_grey", kSlate, "grey text button (inactive look)"},
  };
  for (const auto& b : buttons) {
    // The colour is copied into the callback because `buttons` is local to this function and a
    // reference would not outlive it.
    const Rgba color = b.color;
    catalog.AddNineSlice(std::string("ui/") + b.name + ".png", kButtonW, kButtonH, kButtonBorder,
                         std::string(b.use) + "; rounded, raised, label drawn by a Text on top",
                         [color](Canvas& c) { TextButton(c, color); });
  }

  catalog.AddNineSlice(
      "ui/panel.png", 256, 256, {48, 52, 48, 48}, "light dialog panel with an ink outline", [](Canvas& c) {
        const float w = float(c.width()), h = float(c.height());
        c.Shadow(RoundRect({6, 6}, {w - 6, h - 6}, 34), {0, 4}, 8, kShadow);
        // Outline and face are concentric: the inset grows from 4 to 10 px while the radius drops
        // from 36 to 30, so the ink stays 6 px wide around the corners. The space below leaves
        // room for the shadow.
        c.Fill(RoundRect({4, 4}, {w - 4, h - 10}, 36), kInk);
        c.Fill(RoundRect({10, 10}, {w - 10, h - 16}, 30), Linear({0, 10}, {0, h - 16}, kWhite, kCloud));
        c.Fill(Stroke(RoundRect({20, 20}, {w - 20, h - 26}, 22), 3), WithAlpha(kSilver, 0.7f));
      });
  catalog.AddNineSlice(
      "ui/panel_titled.png", 256, 256, {48, 52, 48, 96}, "dialog panel with a blue title band 70 px tall at the top",
      [](Canvas& c) {
        const float w = float(c.width()), h = float(c.height());
        c.Shadow(RoundRect({6, 6}, {w - 6, h - 6}, 34), {0, 4}, 8, kShadow);
        c.Fill(RoundRect({4, 4}, {w - 4, h - 10}, 36), kInk);
        Shape inner = RoundRect({10, 10}, {w - 10, h - 16}, 30);
        c.Fill(inner, Linear({0, 10}, {0, h - 16}, kWhite, kCloud));
        // Clipping the band with `inner` gives it the panel's rounded top corners. The band and
        // the ink line under it end at y = 80, inside the 96 px border, so stretching the panel
        // does not make the title taller.
        c.Fill(Intersect(inner, Rect({0, 0}, {w, 74})), Linear({0, 10}, {0, 74}, Lighter(kBlue, 0.2f), kBlue));
        c.Fill(Intersect(inner, Rect({0, 10}, {w, 34})), WithAlpha(kWhite, 0.16f));
        c.Fill(Rect({10, 74}, {w - 10, 80}), kInk);
      });
  catalog.AddNineSlice("ui/panel_dark.png", 128, 128, {32, 32, 32, 32},
                       "translucent navy box for the race HUD and labels", [](Canvas& c) {
                         const float w = float(c.width()), h = float(c.height());
                         // The corner ends 2 + 26 = 28 px from the edge, within the 32 px border.
                         // The light line, 3 px further in, has a radius 3 smaller and so follows
                         // the same curve.
                         c.Fill(RoundRect({2, 2}, {w - 2, h - 2}, 26), WithAlpha(kInk, 0.72f));
                         c.Fill(Stroke(RoundRect({5, 5}, {w - 5, h - 5}, 23), 3), WithAlpha(kWhite, 0.25f));
                       });
  catalog.AddNineSlice("ui/slider_track.png", 256, 56, {26, 26, 26, 26}, "loading bar track (Slider background)",
                       [](Canvas& c) {
                         const float w = float(c.width()), h = float(c.height());
                         c.Fill(RoundRect({2, 2}, {w - 2, h - 2}, 22), kInk);
                         c.Fill(RoundRect({7, 7}, {w - 7, h - 7}, 17), Hex(0x33406A));
                         c.Fill(RoundRect({7, 7}, {w - 7, 16}, 8), WithAlpha(kInk, 0.5f));
                       });
  catalog.AddNineSlice("ui/slider_fill.png", 256, 56, {26, 26, 26, 26}, "loading bar fill (Slider fill rect)",
                       [](Canvas& c) {
                         const float w = float(c.width()), h = float(c.height());
                         // The bar has the same 7 px inset and radius 17 as the groove of
                         // slider_track.png, so at equal size the fill covers the groove exactly.
                         // Change both together.
                         Shape bar = RoundRect({7, 7}, {w - 7, h - 7}, 17);
                         c.Fill(bar, Linear({0, 7}, {0, h - 7}, Lighter(kGreen, 0.3f), Darker(kGreen, 0.1f)));
                         c.Fill(Intersect(bar, Rect({0, 0}, {w, h * 0.42f})), WithAlpha(kWhite, 0.3f));
                       });
  // The colour reaches the canvas edges with no margin or outline, so stretching shows no border.
  catalog.Add("ui/backdrop.png", 16, 16, "translucent ink square, stretched behind open panels", [](Canvas& c) {
    c.Fill(Rect({0, 0}, c.size()), WithAlpha(kInk, 0.62f));
  });
  catalog.Add("ui/white.png", 16, 16, "plain white square for tinted fills", [](Canvas& c) {
    c.Fill(Rect({0, 0}, c.size()), kWhite);
  });

  struct IconButton {
    const char* name;
    Rgba color;
    // A plain function pointer, so an entry can be an icon function taking just a centre and a
    // size, or a lambda without captures. Triangle and Arrow also take an angle, which is why
    // small lambdas wrap them.
    Shape (*glyph)(Vec2, float);
    const char* use;
  };
  const IconButton icons[] = {
      {"pause", kBlue, icon::Pause, "pause button"},
      {"camera", kBlue, icon::Camera, "switch camera button"},
      {"play", kGreen, [](Vec2 c, float s) { return icon::Triangle(c + Vec2(s * 0.05f, 0), s, 0); }, "resume button"},
      {"next", kGreen, icon::Next, "next race / continue button"},
      {"retry", kOrange, icon::Retry, "retry button"},
      {"home", kOrange, icon::Home, "back to the title button"},
      {"close", kRed, icon::Close, "close pop-up button"},
      {"back", kBlue, [](Vec2 c, float s) { return icon::Arrow(c, s, 180); }, "back button"},
      {"standings", kPurple, icon::Trophy, "open the standings button"},
      {"video", kPurple, icon::Film, "watch a video for coins button"},
      {"upgrade", kGreen, icon::Plus, "stat upgrade button"},
      {"upgrade_max", kSlate, icon::Check, "stat upgrade button at the top level (inactive look)"},
      {"settings", kSlate,
       [](Vec2 c, float s) {
         // The star's eight points form the teeth and the circle fills the middle up to the star's
         // inner radius. The hole is subtracted last, so it goes through both: at s = 62 the teeth
         // reach about 27 px before growing and the hole has a radius of 8.
         Shape gear = Union(Circle(c, s * 0.3f), Grow(Star(c, s * 0.44f, s * 0.3f, 8, 22.5f), s * 0.02f));
         return Subtract(gear, Circle(c, s * 0.13f));
       },
       "settings button"},
  };
  for (const auto& ib : icons) {
    // A copy for the callback to hold, since `icons` ends with this function. The text pointers
    // inside stay valid because they point at string literals.
    const IconButton b = ib;
    catalog.Add(std::string("ui/icon_") + b.name + ".png", 128, 128, std::string("round ") + b.use,
                [b](Canvas& c) { RoundIcon(c, b.color, b.glyph(c.centre(), 62)); });
  }

  catalog.Add("ui/arrow_left.png", 128, 128, "round yellow arrow pointing left (carousel, garage)", [](Canvas& c) {
    DrawRaisedCircle(c, c.centre() - Vec2(0, 2), 58, kYellow, 8, 5);
    // The chevron is shifted 4 px in the direction it points; the right arrow mirrors both the
    // shift and the angle.
    DrawGlyph(c, icon::Chevron(c.centre() + Vec2(-4, -6), 64, 180));
  });
  catalog.Add("ui/arrow_right.png", 128, 128, "round yellow arrow pointing right (carousel, garage)", [](Canvas& c) {
    DrawRaisedCircle(c, c.centre() - Vec2(0, 2), 58, kYellow, 8, 5);
    DrawGlyph(c, icon::Chevron(c.centre() + Vec2(4, -6), 64, 0));
  });
  catalog.Add("ui/pedal_accelerate.png", 160, 220, "green accelerator pedal with up chevrons",
              [](Canvas& c) { DrawPedal(c, true); });
  catalog.Add("ui/pedal_brake.png", 160, 220, "red brake / reverse pedal", [](Canvas& c) { DrawPedal(c, false); });
  catalog.Add("ui/steer_left.png", 180, 180, "round blue steer-left button", [](Canvas& c) { DrawSteer(c, true); });
  catalog.Add("ui/steer_right.png", 180, 180, "round blue steer-right button", [](Canvas& c) { DrawSteer(c, false); });

  catalog.Add("ui/sound_on.png", 192, 192, "sound switch, on: green, speaker with waves",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Sound, true); });
  catalog.Add("ui/sound_off.png", 192, 192, "sound switch, off: grey, speaker struck out",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Sound, false); });
  catalog.Add("ui/vibration_on.png", 192, 192, "vibration switch, on: green, shaking phone",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Vibration, true); });
  catalog.Add("ui/vibration_off.png", 192, 192, "vibration switch, off: grey, phone struck out",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Vibration, false); });
  catalog.Add("ui/ghost_on.png", 192, 192, "ghost car switch, on: green, ghost",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Ghost, true); });
  catalog.Add("ui/ghost_off.png", 192, 192, "ghost car switch, off: grey, ghost struck out",
              [](Canvas& c) { DrawSwitch(c, SwitchGlyph::Ghost, false); });

  // The pivot follows from the fingertip's pixel on the 128 px canvas: 50 / 128 = 0.39 across, and
  // 1 - 5 / 128 = 0.96 because the pivot counts from the bottom.
  catalog.Add("ui/pointer_hand.png", 128, 128,
              "pointing hand; the fingertip is at pixel (50, 5): RectTransform pivot [0.39, 0.96]", DrawHand);
  catalog.Add("ui/coin.png", 96, 96, "gold coin", [](Canvas& c) { DrawCoin(c, c.centre() - Vec2(0, 2), 42); });
  catalog.Add("ui/padlock.png", 128, 128, "padlock of a locked vehicle (the garage puts it at the price tag)",
              [](Canvas& c) { DrawPadlock(c, c.centre(), 110, kGold); });
  catalog.Add("ui/clock.png", 64, 64, "race clock icon for the HUD", [](Canvas& c) {
    // The ink disc of radius 28 under a white one of 23 leaves a 5 px rim, and the clock glyph
    // goes on top of the white face.
    c.Fill(Circle(c.centre(), 28), kInk);
    c.Fill(Circle(c.centre(), 23), kWhite);
    c.Fill(icon::Clock(c.centre(), 56), kInk);
  });

  catalog.Add("ui/background.png", 1280, 720, "menu screens' background: blue-violet sky, rays and a curving road",
              DrawBackground);
  // The font is captured by reference, so it must still exist when the logo is drawn.
  catalog.Add("ui/logo.png", 1024, 384, "the game's logo: CIRCUIT RUSH on a red swoosh with a checkered flag",
              [&font](Canvas& c) { DrawLogo(c, font); });
}

}  // namespace art
