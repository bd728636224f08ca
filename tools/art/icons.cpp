/*
 * Builds icons as shapes around a centre `c`, with offsets and thicknesses given as fractions of
 * `s`, so one size value scales a whole icon. Nothing is drawn or stored here: the functions
 * return shapes for a caller to fill, and Next and Film reuse Triangle. y grows downward, so
 * negative y offsets are above the centre. Details such as doors and eyes are cut out with
 * Subtract, so the background shows through them, and parts that must stay solid are joined after
 * the cut.
 */
#include "tools/art/icons.h"

#include <cmath>

namespace art::icon {

namespace {
constexpr float kPi = 3.14159265358979f;
// With y growing downward, 90 gives (0, 1), which is down on the picture, and negative angles up
// to -180 point upward.
Vec2 Dir(float deg) { return {std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)}; }
}  // namespace

// Built pointing right, so 0 degrees means right, and then turned about `c`. At s = 100 the tip is
// 22 right of the centre and the arms start 18 left of it, 36 above and below.
Shape Chevron(Vec2 c, float s, float directionDeg) {
  const float w = s * 0.13f;
  const Vec2 tip = c + Vec2(s * 0.22f, 0), a = c + Vec2(-s * 0.18f, -s * 0.36f), b = c + Vec2(-s * 0.18f, s * 0.36f);
  return Rotate(Union(Capsule(a, tip, w), Capsule(b, tip, w)), c, directionDeg);
}

Shape Arrow(Vec2 c, float s, float directionDeg) {
  const float w = s * 0.1f;
  const Vec2 tip = c + Vec2(s * 0.38f, 0);
  // The shaft stops 0.05 s before the tip, so its end stays behind the point where the two head
  // strokes meet.
  Shape shaft = Capsule(c - Vec2(s * 0.38f, 0), tip - Vec2(s * 0.05f, 0), w);
  Shape head =
      Union(Capsule(tip, tip + Vec2(-s * 0.28f, -s * 0.28f), w), Capsule(tip, tip + Vec2(-s * 0.28f, s * 0.28f), w));
  return Rotate(Union(shaft, head), c, directionDeg);
}

Shape Triangle(Vec2 c, float s, float directionDeg) {
  const float r = s * 0.08f;
  Shape t = Polygon({c + Vec2(s * 0.36f, 0), c + Vec2(-s * 0.24f, -s * 0.36f), c + Vec2(-s * 0.24f, s * 0.36f)});
  // The triangle is shrunk first to make room for the growth by `r`. At s = 100, r is 8 and the
  // factor 0.733, so the tip moves from 36 to 26.4 and back out to 34.4. The factor is the same
  // for every size.
  return Rotate(Grow(Scale(t, c, 1.f - r / (s * 0.3f)), r), c, directionDeg);
}

Shape Pause(Vec2 c, float s) {
  const float w = s * 0.13f, h = s * 0.34f;
  // The bars' centre lines are 0.34 s apart, which leaves a gap between strokes of this thickness.
  return Union(Capsule(c + Vec2(-s * 0.17f, -h), c + Vec2(-s * 0.17f, h), w),
               Capsule(c + Vec2(s * 0.17f, -h), c + Vec2(s * 0.17f, h), w));
}

Shape Close(Vec2 c, float s) {
  const float d = s * 0.3f, w = s * 0.12f;
  return Union(Capsule(c + Vec2(-d, -d), c + Vec2(d, d), w), Capsule(c + Vec2(-d, d), c + Vec2(d, -d), w));
}

Shape Plus(Vec2 c, float s) {
  const float d = s * 0.34f, w = s * 0.12f;
  return Union(Capsule(c + Vec2(-d, 0), c + Vec2(d, 0), w), Capsule(c + Vec2(0, -d), c + Vec2(0, d), w));
}

Shape Check(Vec2 c, float s) {
  const float w = s * 0.12f;
  const Vec2 a = c + Vec2(-s * 0.34f, 0), b = c + Vec2(-s * 0.1f, s * 0.26f), t = c + Vec2(s * 0.36f, -s * 0.28f);
  // Both strokes share point `b`, the low corner of the tick, so they join there without a notch.
  return Union(Capsule(a, b, w), Capsule(b, t, w));
}

Shape Home(Vec2 c, float s) {
  Shape roof = Grow(
      Polygon({c + Vec2(0, -s * 0.4f), c + Vec2(s * 0.42f, -s * 0.02f), c + Vec2(-s * 0.42f, -s * 0.02f)}), s * 0.04f);
  Shape body = RoundRect(c + Vec2(-s * 0.28f, -s * 0.1f), c + Vec2(s * 0.28f, s * 0.38f), s * 0.05f);
  // The door reaches 0.4 s down while the body ends at 0.38 s, so the cut runs out through the
  // bottom edge and leaves no sill.
  Shape door = RoundRect(c + Vec2(-s * 0.08f, s * 0.1f), c + Vec2(s * 0.08f, s * 0.4f), s * 0.04f);
  return Subtract(Union(roof, body), door);
}

Shape Retry(Vec2 c, float s) {
  const float r = s * 0.3f, w = s * 0.12f;
  // The arc spans 270 degrees and leaves a quarter open. Its start angle of -20 is repeated in
  // `end`, where the arrowhead sits, so the two must change together.
  Shape ring = Arc(c, r, w, -20, 250);
  const Vec2 end = c + Dir(-20) * r;
  Shape head = Polygon(
      {end + Vec2(-s * 0.18f, -s * 0.02f), end + Vec2(s * 0.16f, -s * 0.06f), end + Vec2(s * 0.02f, s * 0.22f)});
  return Union(ring, Translate(head, Vec2(0, -s * 0.06f)));
}

Shape Camera(Vec2 c, float s) {
  Shape body = RoundRect(c + Vec2(-s * 0.42f, -s * 0.22f), c + Vec2(s * 0.42f, s * 0.32f), s * 0.08f);
  Shape top = RoundRect(c + Vec2(-s * 0.16f, -s * 0.34f), c + Vec2(s * 0.16f, -s * 0.1f), s * 0.05f);
  Shape lens = Circle(c + Vec2(0, s * 0.05f), s * 0.17f);
  // The lens is cut out of the body first and a smaller disc is put back, leaving a clear ring
  // 0.08 s wide. Joining the disc before the cut would lose it.
  return Union(Subtract(Union(body, top), lens), Circle(c + Vec2(0, s * 0.05f), s * 0.09f));
}

Shape Next(Vec2 c, float s) {
  // The triangle is smaller and moved left to make room for the bar. At s = 100 its tip ends about
  // 13.5 right of the centre, and the bar's centre line is at 30.
  return Union(Triangle(c + Vec2(-s * 0.14f, 0), s * 0.8f, 0),
               Capsule(c + Vec2(s * 0.3f, -s * 0.28f), c + Vec2(s * 0.3f, s * 0.28f), s * 0.08f));
}

Shape Ghost(Vec2 c, float s) {
  const float r = s * 0.3f, top = c.y - s * 0.1f, hem = c.y + s * 0.32f;
  Shape body = Union(Circle({c.x, top}, r), Rect({c.x - r, top}, {c.x + r, hem}));
  // Three bites out of the hem make its waves.
  for (int i = 0; i < 3; ++i) {
    // Splits the hem into three equal parts and centres a bite on each. At s = 100, r is 30, so
    // the bites are at -20, 0 and 20 from the centre, with radius 9.5, which leaves thin points
    // between them.
    const float x = c.x - r + r / 3 + i * (2 * r / 3);
    body = Subtract(body, Circle({x, hem + r * 0.12f}, r / 3 * 0.95f));
  }
  for (float side : {-1.f, 1.f}) body = Subtract(body, Ellipse({c.x + side * r * 0.38f, top - r * 0.05f}, {r * 0.14f, r * 0.22f}));
  return body;
}

Shape Speaker(Vec2 c, float s) {
  // The speaker sits left of the centre so that SoundWaves, drawn with the same `c` and `s`, fits
  // to its right. At s = 100 the cone ends about 5 right of the centre and the inner wave crosses
  // at 22.
  const Vec2 o = c + Vec2(-s * 0.14f, 0);
  Shape box = RoundRect(o + Vec2(-s * 0.24f, -s * 0.13f), o + Vec2(-s * 0.04f, s * 0.13f), s * 0.03f);
  Shape cone = Grow(Polygon({o + Vec2(-s * 0.08f, -s * 0.12f), o + Vec2(s * 0.16f, -s * 0.32f),
                             o + Vec2(s * 0.16f, s * 0.32f), o + Vec2(-s * 0.08f, s * 0.12f)}),
                    s * 0.03f);
  return Union(box, cone);
}

Shape SoundWaves(Vec2 c, float s) {
  const Vec2 o = c + Vec2(s * 0.02f, 0);
  return Union(Arc(o, s * 0.2f, s * 0.08f, -45, 45), Arc(o, s * 0.36f, s * 0.08f, -48, 48));
}

Shape Phone(Vec2 c, float s) {
  Shape body = RoundRect(c + Vec2(-s * 0.2f, -s * 0.38f), c + Vec2(s * 0.2f, s * 0.38f), s * 0.08f);
  Shape screen = RoundRect(c + Vec2(-s * 0.14f, -s * 0.28f), c + Vec2(s * 0.14f, s * 0.22f), s * 0.03f);
  return Union(Subtract(body, screen), Circle(c + Vec2(0, s * 0.3f), s * 0.035f));
}

Shape Shake(Vec2 c, float s) {
  std::vector<Shape> marks;
  for (float side : {-1.f, 1.f}) {
    const float x = c.x + side * s * 0.33f;
    marks.push_back(Polygon({{x, c.y - s * 0.2f},
                             {x + side * s * 0.07f, c.y - s * 0.1f},
                             {x, c.y},
                             {x + side * s * 0.07f, c.y + s * 0.1f},
                             {x, c.y + s * 0.2f}}));
  }
  // Zigzags as thick strokes.
  return Union(Stroke(marks[0], s * 0.05f), Stroke(marks[1], s * 0.05f));
}

Shape Slash(Vec2 c, float s) {
  return Capsule(c + Vec2(-s * 0.38f, -s * 0.38f), c + Vec2(s * 0.38f, s * 0.38f), s * 0.07f);
}

Shape Bolt(Vec2 c, float s) {
  return Grow(
      Polygon({c + Vec2(s * 0.08f, -s * 0.44f), c + Vec2(-s * 0.26f, s * 0.06f), c + Vec2(-s * 0.02f, s * 0.06f),
               c + Vec2(-s * 0.1f, s * 0.44f), c + Vec2(s * 0.26f, -s * 0.08f), c + Vec2(s * 0.02f, -s * 0.08f)}),
      s * 0.02f);
}

Shape Gauge(Vec2 c, float s) {
  const Vec2 o = c + Vec2(0, s * 0.1f);
  Shape dial = Arc(o, s * 0.36f, s * 0.1f, 180, 360);
  // The needle is 0.3 s long, shorter than the dial's radius of 0.36 s. At s = 100 it ends about
  // 23 right of the hub and 19 above it.
  Shape needle = Capsule(o, o + Dir(-40) * (s * 0.3f), s * 0.06f);
  return Union({dial, needle, Circle(o, s * 0.09f)});
}

Shape Clock(Vec2 c, float s) {
  Shape ring = Stroke(Circle(c, s * 0.36f), s * 0.1f);
  // Both hands start at the centre; the longer one points up and the shorter one right, as at
  // three o'clock.
  Shape hands = Union(Capsule(c, c + Vec2(0, -s * 0.22f), s * 0.05f), Capsule(c, c + Vec2(s * 0.16f, 0), s * 0.05f));
  return Union(ring, hands);
}

Shape Key(Vec2 c, float s) {
  const Vec2 head = c + Vec2(-s * 0.2f, -s * 0.16f);
  Shape ring = Subtract(Circle(head, s * 0.2f), Circle(head, s * 0.08f));
  const Vec2 end = c + Vec2(s * 0.3f, s * 0.34f);
  Shape shaft = Capsule(head, end, s * 0.07f);
  // The shaft runs at exactly 45 degrees, since `end` is 0.5 s right of and below `head`. The
  // teeth start at equal x and y offsets back from `end`, which puts them on the shaft; at another
  // slope they would come away from it.
  Shape teeth = Union(Capsule(end + Vec2(-s * 0.06f, -s * 0.06f), end + Vec2(s * 0.06f, -s * 0.18f), s * 0.05f),
                      Capsule(end + Vec2(-s * 0.18f, -s * 0.18f), end + Vec2(-s * 0.06f, -s * 0.3f), s * 0.05f));
  return Union({ring, shaft, teeth});
}

Shape Wrench(Vec2 c, float s) {
  const Vec2 head = c + Vec2(-s * 0.2f, -s * 0.2f);
  // The slot starts at the head's centre and runs 0.3 s out, past the rim at 0.2 s, so the jaw is
  // open at one side. The handle is joined after the cut and is not notched by it.
  Shape jaw = Subtract(Circle(head, s * 0.2f),
                       Rotate(Rect(head + Vec2(-s * 0.07f, -s * 0.3f), head + Vec2(s * 0.07f, 0)), head, -45));
  Shape handle = Capsule(head, c + Vec2(s * 0.32f, s * 0.32f), s * 0.09f);
  return Union(jaw, handle);
}

Shape Trophy(Vec2 c, float s) {
  // Keeps the lower half of a circle as the bowl and sets a rectangle on top as wide as the
  // circle, so the sides run on without a step. The bowl's lowest point is 0.1 s below the centre,
  // where it overlaps the stem's start at 0.05 s.
  Shape cup = Union(Intersect(Circle(c + Vec2(0, -s * 0.2f), s * 0.3f), Rect(c + Vec2(-s, -s * 0.2f), c + Vec2(s, s))),
                    Rect(c + Vec2(-s * 0.3f, -s * 0.42f), c + Vec2(s * 0.3f, -s * 0.2f)));
  Shape handles = Union(Arc(c + Vec2(-s * 0.3f, -s * 0.22f), s * 0.13f, s * 0.07f, 90, 270),
                        Arc(c + Vec2(s * 0.3f, -s * 0.22f), s * 0.13f, s * 0.07f, -90, 90));
  Shape stem = Rect(c + Vec2(-s * 0.06f, s * 0.05f), c + Vec2(s * 0.06f, s * 0.26f));
  Shape base = RoundRect(c + Vec2(-s * 0.24f, s * 0.24f), c + Vec2(s * 0.24f, s * 0.4f), s * 0.04f);
  return Union({cup, handles, stem, base});
}

Shape Crown(Vec2 c, float s) {
  Shape body = Grow(Polygon({c + Vec2(-s * 0.38f, s * 0.26f), c + Vec2(-s * 0.42f, -s * 0.22f), c + Vec2(-s * 0.18f, 0),
                             c + Vec2(0, -s * 0.3f), c + Vec2(s * 0.18f, 0), c + Vec2(s * 0.42f, -s * 0.22f),
                             c + Vec2(s * 0.38f, s * 0.26f)}),
                    s * 0.03f);
  Shape jewels = Union({Circle(c + Vec2(-s * 0.42f, -s * 0.26f), s * 0.07f), Circle(c + Vec2(0, -s * 0.36f), s * 0.07f),
                        Circle(c + Vec2(s * 0.42f, -s * 0.26f), s * 0.07f)});
  // The body's lower edge, grown by 0.03 s, reaches 0.29 s, and the band begins at 0.28 s, so the
  // two overlap and no seam shows.
  Shape band = RoundRect(c + Vec2(-s * 0.4f, s * 0.28f), c + Vec2(s * 0.4f, s * 0.4f), s * 0.03f);
  return Union({body, jewels, band});
}

Shape Film(Vec2 c, float s) {
  Shape screen = RoundRect(c + Vec2(-s * 0.42f, -s * 0.3f), c + Vec2(s * 0.42f, s * 0.3f), s * 0.08f);
  return Subtract(screen, Triangle(c + Vec2(s * 0.02f, 0), s * 0.5f, 0));
}

Shape Helmet(Vec2 c, float s) {
  // The rectangle only trims the circle flat at 0.3 s below the centre; its other sides lie well
  // outside the circle.
  Shape dome = Intersect(Circle(c + Vec2(0, s * 0.05f), s * 0.4f), Rect(c + Vec2(-s, -s), c + Vec2(s, s * 0.3f)));
  // The visor reaches 0.46 s to the right, past the dome's edge at 0.4 s, so the cut opens at the
  // front instead of leaving a closed window.
  Shape visor = RoundRect(c + Vec2(s * 0.02f, -s * 0.06f), c + Vec2(s * 0.46f, s * 0.14f), s * 0.08f);
  return Subtract(dome, visor);
}

Shape Laurel(Vec2 c, float s, bool left) {
  const float side = left ? -1.f : 1.f;
  std::vector<Shape> leaves;
  // Each branch moves 0.05 s to its own side, so a left and a right one drawn at the same centre
  // stay apart.
  const Vec2 o = c + Vec2(side * s * 0.05f, 0);
  leaves.push_back(Arc(o, s * 0.42f, s * 0.05f, left ? 100 : -10, left ? 190 : 80));
  for (int i = 0; i < 5; ++i) {
    // Leaf angles mirror each other: 105, 123 and so on up to 177 on the left, and 75, 57 and so
    // on down to 3 on the right. Each pair adds up to 180, as do the ends of the two arcs.
    const float deg = left ? 105.f + i * 18.f : 75.f - i * 18.f;
    const Vec2 at = o + Dir(deg) * (s * 0.42f);
    // Turns the leaf 25 degrees from the outward direction, towards the branch's upper end on
    // either side: 105 becomes 130 on the left and 75 becomes 50 on the right.
    const Vec2 out = Dir(deg + side * -25.f);
    leaves.push_back(Rotate(Ellipse(at + out * (s * 0.07f), Vec2(s * 0.1f, s * 0.045f)), at + out * (s * 0.07f),
                            deg + side * -25.f));
  }
  return Union(leaves);
}

}  // namespace art::icon
