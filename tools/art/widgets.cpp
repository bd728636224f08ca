/*
 * Paints buttons, lettering, coins, stars, padlocks and vehicles by stacking flat and graded fills
 * on the canvas, from back to front. A typical figure is built as one silhouette, which is grown
 * and filled with ink, then covered by its coloured parts and highlights, so the order of the
 * calls decides what remains visible. Vehicle and ornament measures are fractions of the given
 * size, which lets a drawing scale as a whole. Nothing is kept between calls; the result lives in
 * the canvas.
 */
#include "tools/art/widgets.h"

#include <cmath>

#include "tools/art/icons.h"
#include "tools/art/style.h"

namespace art {

using namespace style;

void DrawRaisedBox(Canvas& canvas, Bounds box, float radius, Rgba color, float lip, float outline, float glossDepth) {
  // The body is inset by the outline so that growing it again lands on the box: for 0 to 100 with
  // outline 4, the body spans 4 to 96 and the ink 0 to 100. The shadow is offset on top of that
  // and needs room outside the box.
  const Vec2 mn(box.x0 + outline, box.y0 + outline), mx(box.x1 - outline, box.y1 - outline);
  Shape body = RoundRect(mn, mx, radius);
  // Ending the face `lip` pixels early leaves a strip of the darker body showing along the bottom.
  Shape face = RoundRect(mn, mx - Vec2(0, lip), radius);
  canvas.Shadow(Grow(body, outline), {0, outline * 0.6f}, outline * 1.5f, kShadow);
  canvas.Fill(Grow(body, outline), kInk);
  canvas.Fill(body, Darker(color, 0.28f));
  canvas.Fill(face, Linear({0, mn.y}, {0, mx.y - lip}, Lighter(color, 0.18f), color));
  // Without a given depth the gloss covers 48% of the face height, so an 80 pixel face gets 38.4
  // pixels.
  const float glossBottom = mn.y + (glossDepth > 0 ? glossDepth : (mx.y - lip - mn.y) * 0.48f);
  // Shrinking the face first leaves a margin around the gloss that follows the rounded corners;
  // the rectangle then cuts it off straight below.
  Shape gloss = Intersect(Grow(face, -radius * 0.18f), Rect({mn.x, mn.y}, {mx.x, glossBottom}));
  canvas.Fill(gloss, WithAlpha(kWhite, 0.2f));
}

void DrawRaisedCircle(Canvas& canvas, Vec2 centre, float radius, Rgba color, float lip, float outline) {
  const float r = radius - outline;
  // The body sits half a lip low and `top` below sits half a lip high, both with the radius
  // reduced by that half. With radius 50, outline 4 and lip 6, r is 46 and both circles have
  // radius 43; the body ends 46 below the centre and the top 40, leaving 6 pixels of lip.
  Shape body = Circle(centre + Vec2(0, lip * 0.5f), r - lip * 0.5f);
  Shape face = Circle(centre - Vec2(0, 0), r - lip * 0.5f);
  Shape whole = Union(body, face);
  canvas.Shadow(Grow(whole, outline), {0, outline * 0.6f}, outline * 1.5f, kShadow);
  canvas.Fill(Grow(whole, outline), kInk);
  canvas.Fill(body, Darker(color, 0.28f));
  Shape top = Circle(centre - Vec2(0, lip * 0.5f), r - lip * 0.5f);
  canvas.Fill(top, Linear(centre - Vec2(0, r), centre + Vec2(0, r), Lighter(color, 0.2f), color));
  Shape gloss = Intersect(Grow(top, -r * 0.1f), Ellipse(centre - Vec2(0, r * 0.45f), Vec2(r * 0.75f, r * 0.45f)));
  canvas.Fill(gloss, WithAlpha(kWhite, 0.18f));
}

void DrawGlyph(Canvas& canvas, const Shape& glyph, Rgba color) {
  // The shadow's offset is fixed, so it does not grow with the glyph.
  canvas.Shadow(glyph, {0, 3}, 3, WithAlpha(kInk, 0.45f));
  canvas.Fill(glyph, color);
}

void DrawLabel(Canvas& canvas, const Font& font, std::string_view text, float size, Vec2 anchor, const Paint& fill,
               float outline, Align align, float maxWidth) {
  // The outline is added after the text is laid out, so it extends beyond whatever size and width
  // the font was given.
  Shape letters = font.Text(text, size, anchor, align, maxWidth);
  // An outline of 0 drops the shadow as well as the ink and leaves plain letters.
  if (outline > 0) {
    canvas.Shadow(Grow(letters, outline), {0, outline * 0.8f}, outline * 1.2f, kShadow);
    canvas.Fill(Grow(letters, outline), kInk);
  }
  canvas.Fill(letters, fill);
}

void DrawLabel(Canvas& canvas, const Font& font, std::string_view text, float size, Vec2 anchor, Rgba fill,
               float outline, Align align, float maxWidth) {
  // Solid turns the colour into a paint and so selects the overload above; passing `fill`
  // unchanged would make this function call itself.
  DrawLabel(canvas, font, text, size, anchor, Solid(fill), outline, align, maxWidth);
}

void DrawCoin(Canvas& canvas, Vec2 c, float r) {
  // The floor of 2 keeps the outline visible on small coins: radius 20 would give 1.6, while
  // radius 100 gives 8.
  const float ink = std::max(2.f, r * 0.08f);
  const float rim = r - ink;
  canvas.Shadow(Circle(c, r), {0, ink * 0.6f}, ink * 1.5f, kShadow);
  canvas.Fill(Circle(c, r), kInk);
  // The dark disc is moved down and the bright one after it up, which leaves a crescent along the
  // lower edge. The shift stays within the ink ring: for radius 100, rim is 92 and the shift about
  // 5.5, against 8 pixels of ink.
  canvas.Fill(Circle(c + Vec2(0, rim * 0.06f), rim), Darker(kGold, 0.25f));
  canvas.Fill(Circle(c - Vec2(0, rim * 0.04f), rim * 0.94f),
              Linear(c - Vec2(0, rim), c + Vec2(0, rim), Lighter(kYellow, 0.2f), kGold));
  canvas.Fill(Stroke(Circle(c - Vec2(0, rim * 0.04f), rim * 0.72f), rim * 0.07f), Darker(kGold, 0.15f));
  // Growing the star rounds its sharp tips, since the distance around a tip is circular.
  Shape star = Grow(Star(c - Vec2(0, rim * 0.02f), rim * 0.48f, rim * 0.22f), rim * 0.03f);
  // The same star a little lower, painted first, so that only its lower edges show beneath the
  // bright one.
  canvas.Fill(Translate(star, {0, rim * 0.05f}), Darker(kGold, 0.3f));
  canvas.Fill(star, Lighter(kYellow, 0.45f));
  // An upright bar left of the centre, tilted 30 degrees clockwise about it and clipped to the
  // face so that it follows the coin's edge.
  Shape shine = Intersect(Circle(c - Vec2(0, rim * 0.04f), rim * 0.94f),
                          Rotate(Rect(c + Vec2(-rim * 0.55f, -rim), c + Vec2(-rim * 0.35f, rim)), c, 30));
  canvas.Fill(shine, WithAlpha(kWhite, 0.35f));
}

void DrawStar(Canvas& canvas, Vec2 c, float r, Rgba color, bool lit) {
  const float ink = std::max(2.f, r * 0.1f);
  // The sizes are chosen so that the outline ends just within r. For r = 50, ink is 5: the star
  // reaches 40, growing it adds 4 and the outline 5, which makes 49. Because ink is at least 2, r
  // has to exceed 4 for the star to have a positive size.
  Shape star = Grow(Star(c, r - ink * 2.f, (r - ink * 2.f) * 0.5f), ink * 0.8f);
  if (lit) {
    canvas.Shadow(Grow(star, ink), {0, ink * 0.6f}, ink * 1.5f, kShadow);
    canvas.Fill(Grow(star, ink), kInk);
    canvas.Fill(Translate(star, {0, ink * 0.5f}), Darker(color, 0.3f));
    // The face is smaller than the darker star beneath, which is also shifted down, so the dark
    // edge shows mainly below.
    canvas.Fill(Grow(star, -ink * 0.4f), Linear(c - Vec2(0, r), c + Vec2(0, r), Lighter(color, 0.35f), color));
    Shape gloss = Intersect(Grow(star, -ink), Rect(c - Vec2(r, r), c + Vec2(r, -r * 0.1f)));
    canvas.Fill(gloss, WithAlpha(kWhite, 0.25f));
  } else {
    // The unlit star ignores `color` and has neither shadow nor gloss, so it reads as an empty
    // slot.
    canvas.Fill(Grow(star, ink), WithAlpha(kInk, 0.85f));
    canvas.Fill(Grow(star, -ink * 0.4f), WithAlpha(Mix(kInk, kSlate, 0.45f), 1.f));
  }
}

void DrawPadlock(Canvas& canvas, Vec2 c, float s, Rgba body) {
  const float ink = s * 0.05f;
  const Vec2 bodyMin = c + Vec2(-s * 0.36f, -s * 0.06f), bodyMax = c + Vec2(s * 0.36f, s * 0.44f);
  // The shackle is the outline of a rounded rectangle whose radius equals half its width, which
  // makes the top a half circle. The cut at 0.02 s lies below the box's top at -0.06 s, so the box
  // painted later hides the open ends.
  Shape shackle = Intersect(
      Stroke(RoundRect(c + Vec2(-s * 0.22f, -s * 0.44f), c + Vec2(s * 0.22f, s * 0.2f), s * 0.22f), s * 0.11f),
      Rect(c + Vec2(-s, -s), c + Vec2(s, s * 0.02f)));
  Shape box = RoundRect(bodyMin, bodyMax, s * 0.1f);
  Shape whole = Union(shackle, box);
  canvas.Shadow(Grow(whole, ink), {0, ink}, ink * 2, kShadow);
  canvas.Fill(Grow(whole, ink), kInk);
  canvas.Fill(shackle, Linear(c - Vec2(s * 0.3f, 0), c + Vec2(s * 0.3f, 0), kSilver, Lighter(kSilver, 0.5f)));
  canvas.Fill(box, Darker(body, 0.25f));
  canvas.Fill(RoundRect(bodyMin, bodyMax - Vec2(0, s * 0.06f), s * 0.1f),
              Linear(bodyMin, {bodyMin.x, bodyMax.y}, Lighter(body, 0.25f), body));
  const Vec2 hole = c + Vec2(0, s * 0.14f);
  Shape keyhole =
      Union(Circle(hole, s * 0.07f), Polygon({hole + Vec2(-s * 0.035f, 0), hole + Vec2(s * 0.035f, 0),
                                              hole + Vec2(s * 0.06f, s * 0.16f), hole + Vec2(-s * 0.06f, s * 0.16f)}));
  canvas.Fill(keyhole, kInk);
}

void DrawCheckers(Canvas& canvas, const Shape& area, Vec2 origin, float cell, Rgba a, Rgba b) {
  // The whole area gets `a` first; only the odd cells are then covered with `b`.
  canvas.Fill(area, a);
  Shape squares{[=](Vec2 p) {
                  const Vec2 q = (p - origin) / cell;
                  const float fx = q.x - std::floor(q.x), fy = q.y - std::floor(q.y);
                  // floor keeps the pattern regular left of and above the origin, where truncation
                  // would merge cells -1 and 0. The cell starting at the origin is even and keeps
                  // `a`.
                  const bool odd = (int(std::floor(q.x)) + int(std::floor(q.y))) & 1;
                  // Distance to the nearest cell edge, signed by the cell's colour.
                  const float edge = std::min({fx, 1 - fx, fy, 1 - fy}) * cell;
                  // With cell 8, a point 12 right and 2 below the origin has q = (1.5, 0.25): its
                  // cell is odd, the nearest edge is 2 away, and the result is -2, inside.
                  return odd ? -edge : edge;
                },
                area.bounds};
  canvas.Fill(Intersect(area, squares), b);
}

namespace {

void Wheel(Canvas& canvas, Vec2 c, float r, Rgba hub) {
  const float ink = std::max(2.f, r * 0.12f);
  canvas.Fill(Circle(c, r), kInk);
  canvas.Fill(Circle(c, r - ink), Hex(0x2E3440));
  canvas.Fill(Circle(c, r * 0.52f), Lighter(kSilver, 0.2f));
  // The band is centred on the metal disc's edge, so it covers the seam between disc and tyre.
  canvas.Fill(Stroke(Circle(c, r * 0.52f), ink * 0.6f), kInk);
  canvas.Fill(Circle(c, r * 0.2f), hub);
}

}  // namespace

void DrawHoverCarSide(Canvas& canvas, Vec2 c, float ground, float length, Rgba body, Rgba accent) {
  const float L = length, ink = L * 0.018f;
  const float hover = L * 0.1f;  // gap between the hull and the ground
  const float bottom = ground - hover;
  // Maps fractions of the length to pixels, with fy counted upwards from the hull's bottom. With L
  // = 200, c.x = 300 and ground = 400, bottom is 380 and P(0.5, 0.1) is (400, 360). c.y plays no
  // part.
  auto P = [&](float fx, float fy) { return Vec2(c.x + fx * L, bottom - fy * L); };
  // Thruster glow on the ground and the ground shadow.
  canvas.Fill(Ellipse({c.x, ground - hover * 0.35f}, {L * 0.4f, hover * 0.55f}), WithAlpha(kCyan, 0.45f), hover * 0.7f);
  canvas.Fill(Ellipse({c.x, ground}, {L * 0.42f, L * 0.025f}), WithAlpha(kInk, 0.3f), L * 0.02f);
  Shape hull = Polygon({P(-0.5f, 0.04f), P(-0.5f, 0.17f), P(-0.2f, 0.21f), P(-0.07f, 0.29f), P(0.12f, 0.29f),
                        P(0.3f, 0.17f), P(0.5f, 0.09f), P(0.5f, 0.04f), P(0.42f, 0.0f), P(-0.42f, 0.0f)});
  // Rect expects its smaller y first, so the corner with the larger fy comes before the other.
  Shape wing = Union(Polygon({P(-0.5f, 0.16f), P(-0.48f, 0.27f), P(-0.37f, 0.27f), P(-0.33f, 0.19f)}),
                     Rect(P(-0.52f, 0.3f), P(-0.34f, 0.26f)));
  // Growing the parts by half an ink width softens the polygon corners before the outline is added
  // around them.
  Shape whole = Union(Grow(hull, ink * 0.5f), Grow(wing, ink * 0.5f));
  canvas.Fill(Grow(whole, ink), kInk);
  canvas.Fill(whole, Linear(P(0, 0.3f), P(0, 0), Lighter(body, 0.25f), Darker(body, 0.15f)));
  // The band overshoots both ends of the car and is trimmed by the silhouette, so its ends follow
  // the hull.
  Shape stripe = Intersect(whole, Polygon({P(-0.55f, 0.09f), P(0.55f, 0.05f), P(0.55f, 0.085f), P(-0.55f, 0.13f)}));
  canvas.Fill(stripe, accent);
  Shape canopy = Polygon({P(-0.07f, 0.215f), P(-0.01f, 0.27f), P(0.11f, 0.27f), P(0.24f, 0.18f)});
  canvas.Fill(Grow(canopy, ink * 0.6f), kInk);
  canvas.Fill(canopy, Linear(P(0, 0.27f), P(0, 0.18f), Hex(0x9BE7FF), Hex(0x3A8FD8)));
  canvas.Fill(Polygon({P(-0.02f, 0.22f), P(0.02f, 0.258f), P(0.06f, 0.258f), P(0.02f, 0.22f)}),
              WithAlpha(kWhite, 0.6f));
  canvas.Fill(RoundRect(P(0.42f, 0.09f), P(0.49f, 0.07f), L * 0.008f), kYellow);
  // Its wheels glow at the hub: they turn with the pedals while the car floats.
  const float r = L * 0.085f;
  for (float fx : {-0.3f, 0.3f}) {
    // The wheels are painted after the hull and centred slightly below its bottom edge, so their
    // upper parts overlap it.
    const Vec2 at = P(fx, 0.0f) + Vec2(0, r * 0.35f);
    Wheel(canvas, at, r, kCyan);
    canvas.Fill(Circle(at, r * 0.3f), WithAlpha(Lighter(kCyan, 0.5f), 0.9f), r * 0.2f);
  }
}

void DrawBikeSide(Canvas& canvas, Vec2 c, float ground, float length, Rgba body, Rgba accent) {
  const float L = length, ink = L * 0.018f;
  const float r = L * 0.19f;
  // The centres sit one radius above the ground, so the tyres touch it. They are 0.31 L either
  // side of the middle with radius 0.19 L, which makes the bike exactly L long from tyre to tyre.
  const Vec2 rear(c.x - L * 0.31f, ground - r), front(c.x + L * 0.31f, ground - r);
  canvas.Fill(Ellipse({c.x, ground}, {L * 0.48f, L * 0.03f}), WithAlpha(kInk, 0.3f), L * 0.02f);
  // Swing arm and fork behind the body.
  canvas.Fill(Capsule(rear, c + Vec2(-L * 0.02f, -r * 0.9f + (ground - c.y)), ink * 1.6f), kInk);
  canvas.Fill(Capsule(front, front + Vec2(-L * 0.1f, -L * 0.34f), ink * 1.8f), kInk);
  // A thinner silver capsule over the ink one leaves an even dark edge; the exhaust, leg, torso
  // and arm below are layered the same way.
  canvas.Fill(Capsule(front, front + Vec2(-L * 0.1f, -L * 0.34f), ink * 0.9f), kSilver);
  Wheel(canvas, rear, r, accent);
  Wheel(canvas, front, r, accent);
  // Here fy counts from the ground itself, as there is no hover gap.
  auto P = [&](float fx, float fy) { return Vec2(c.x + fx * L, ground - fy * L); };
  Shape tank =
      Polygon({P(-0.2f, 0.36f), P(-0.05f, 0.5f), P(0.16f, 0.52f), P(0.26f, 0.46f), P(0.2f, 0.32f), P(-0.02f, 0.26f)});
  Shape tail = Polygon({P(-0.46f, 0.44f), P(-0.22f, 0.42f), P(-0.1f, 0.32f), P(-0.3f, 0.32f)});
  Shape engine = RoundRect(P(-0.12f, 0.34f), P(0.12f, 0.16f), L * 0.03f);
  Shape fairing = Polygon({P(0.18f, 0.5f), P(0.34f, 0.56f), P(0.4f, 0.44f), P(0.3f, 0.34f), P(0.2f, 0.34f)});
  Shape bodyShape = Union({tank, tail, fairing});
  // The engine shares the outline but is left out of bodyShape, because it has its own colour and
  // must be painted before the tank that overlaps its top.
  canvas.Fill(Grow(Union(bodyShape, engine), ink), kInk);
  canvas.Fill(engine, Hex(0x4C566A));
  for (int i = 0; i < 3; ++i) canvas.Fill(Rect(P(-0.1f, 0.3f - i * 0.05f), P(0.1f, 0.285f - i * 0.05f)), Hex(0x2E3440));
  canvas.Fill(bodyShape, Linear(P(0, 0.56f), P(0, 0.26f), Lighter(body, 0.25f), Darker(body, 0.1f)));
  canvas.Fill(Intersect(bodyShape, Polygon({P(-0.5f, 0.4f), P(0.45f, 0.44f), P(0.45f, 0.4f), P(-0.5f, 0.36f)})),
              accent);
  // Exhaust.
  canvas.Fill(Capsule(P(-0.12f, 0.2f), P(-0.4f, 0.26f), ink * 2.0f), kInk);
  canvas.Fill(Capsule(P(-0.12f, 0.2f), P(-0.4f, 0.26f), ink * 1.1f), kSilver);
  // Rider: leg, body, arm and helmet.
  canvas.Fill(Capsule(P(-0.12f, 0.46f), P(0.0f, 0.3f), ink * 3.2f), kInk);
  canvas.Fill(Capsule(P(-0.12f, 0.46f), P(0.0f, 0.3f), ink * 2.2f), Hex(0x3B4252));
  canvas.Fill(Capsule(P(-0.12f, 0.5f), P(0.08f, 0.66f), ink * 4.0f), kInk);
  canvas.Fill(Capsule(P(-0.12f, 0.5f), P(0.08f, 0.66f), ink * 3.0f), Hex(0x3B4252));
  canvas.Fill(Capsule(P(0.06f, 0.63f), P(0.24f, 0.52f), ink * 2.2f), kInk);
  canvas.Fill(Capsule(P(0.06f, 0.63f), P(0.24f, 0.52f), ink * 1.3f), Hex(0x434C5E));
  const Vec2 head = P(0.14f, 0.74f);
  canvas.Fill(Circle(head, L * 0.085f + ink), kInk);
  canvas.Fill(Circle(head, L * 0.085f),
              Linear(head - Vec2(0, L * 0.08f), head + Vec2(0, L * 0.08f), Lighter(body, 0.3f), body));
  // The visor's rectangle reaches past the helmet, so the intersection gives it a curved front.
  // The blue one that follows is slightly smaller and leaves an ink frame.
  canvas.Fill(
      Intersect(Circle(head, L * 0.085f), Rect(head + Vec2(L * 0.0f, -L * 0.03f), head + Vec2(L * 0.1f, L * 0.03f))),
      kInk);
  canvas.Fill(Intersect(Circle(head, L * 0.085f - ink * 0.5f),
                        Rect(head + Vec2(L * 0.01f, -L * 0.022f), head + Vec2(L * 0.1f, L * 0.02f))),
              Hex(0x7FD1FF));
}

void DrawCarSide(Canvas& canvas, Vec2 c, float ground, float length, Rgba body, Rgba accent) {
  const float L = length, ink = L * 0.018f;
  const float r = L * 0.11f;
  auto P = [&](float fx, float fy) { return Vec2(c.x + fx * L, ground - fy * L); };
  canvas.Fill(Ellipse({c.x, ground}, {L * 0.5f, L * 0.03f}), WithAlpha(kInk, 0.3f), L * 0.02f);
  Shape lower = RoundRect(P(-0.5f, 0.28f), P(0.5f, 0.08f), L * 0.05f);
  Shape cabin = Polygon({P(-0.3f, 0.27f), P(-0.16f, 0.44f), P(0.12f, 0.44f), P(0.28f, 0.27f)});
  // The post overlaps both the blade above and the body below, so the union has no gap for the ink
  // to show through.
  Shape spoiler = Union(Rect(P(-0.49f, 0.36f), P(-0.36f, 0.33f)), Rect(P(-0.45f, 0.34f), P(-0.42f, 0.27f)));
  Shape whole = Union({lower, Grow(cabin, L * 0.02f), spoiler});
  canvas.Fill(Grow(whole, ink), kInk);
  canvas.Fill(whole, Linear(P(0, 0.44f), P(0, 0.08f), Lighter(body, 0.25f), Darker(body, 0.15f)));
  canvas.Fill(Intersect(whole, Rect(P(-0.5f, 0.2f), P(0.5f, 0.16f))), accent);
  Shape windows = Union(Polygon({P(-0.25f, 0.29f), P(-0.14f, 0.41f), P(-0.03f, 0.41f), P(-0.03f, 0.29f)}),
                        Polygon({P(0.01f, 0.29f), P(0.01f, 0.41f), P(0.1f, 0.41f), P(0.22f, 0.29f)}));
  // The windows are 0.04 L apart and the ink takes about 0.011 L from each side, which leaves a
  // narrow pillar in the body's colour.
  canvas.Fill(Grow(windows, ink * 0.6f), kInk);
  canvas.Fill(windows, Linear(P(0, 0.41f), P(0, 0.29f), Hex(0x9BE7FF), Hex(0x3A8FD8)));
  canvas.Fill(RoundRect(P(0.44f, 0.24f), P(0.5f, 0.2f), L * 0.01f), kYellow);
  canvas.Fill(RoundRect(P(-0.5f, 0.25f), P(-0.46f, 0.21f), L * 0.01f), kRed);
  // Drawn last so the tyres cover the lower body; lifting the centres by r puts them on the
  // ground.
  Wheel(canvas, P(-0.3f, 0) + Vec2(0, -r), r, accent);
  Wheel(canvas, P(0.3f, 0) + Vec2(0, -r), r, accent);
}

}  // namespace art
