#pragma once
// One-colour glyphs as shapes, centred on `c` and about `s` pixels across: drawn white on buttons, in ink on
// light ground, or as cut-outs.
#include "tools/art/shape.h"

namespace art::icon {

Shape Chevron(Vec2 c, float s, float directionDeg);   // 0 points right
Shape Arrow(Vec2 c, float s, float directionDeg);     // a shaft with a head; 0 points right
Shape Triangle(Vec2 c, float s, float directionDeg);  // a rounded play triangle; 0 points right
Shape Pause(Vec2 c, float s);
Shape Close(Vec2 c, float s);
Shape Plus(Vec2 c, float s);
Shape Check(Vec2 c, float s);
Shape Home(Vec2 c, float s);
Shape Retry(Vec2 c, float s);
Shape Camera(Vec2 c, float s);
Shape Next(Vec2 c, float s);
Shape Speaker(Vec2 c, float s);
Shape SoundWaves(Vec2 c, float s);
Shape Phone(Vec2 c, float s);
Shape Shake(Vec2 c, float s);  // the marks beside a vibrating phone
Shape Ghost(Vec2 c, float s);  // a sheet ghost with a wavy hem and two eyes
Shape Slash(Vec2 c, float s);
Shape Bolt(Vec2 c, float s);
Shape Gauge(Vec2 c, float s);
Shape Clock(Vec2 c, float s);
Shape Key(Vec2 c, float s);
Shape Wrench(Vec2 c, float s);
Shape Trophy(Vec2 c, float s);
Shape Crown(Vec2 c, float s);
Shape Film(Vec2 c, float s);
Shape Helmet(Vec2 c, float s);
Shape Laurel(Vec2 c, float s, bool left);  // one branch of a laurel wreath

}  // namespace art::icon
