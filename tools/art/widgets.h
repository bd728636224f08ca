#pragma once
// The recurring pieces of the look, drawn in several colours: raised buttons and panels, lettering,
// coins, stars, padlocks and the side views of the vehicles.
#include <string_view>

#include "tools/art/canvas.h"
#include "tools/art/font.h"

namespace art {

// A raised rounded button: shadow, ink outline, darker lip of `lip` pixels under a glossy face.
// `box` is the outline's outer edge.
// `glossDepth` is how far the gloss reaches down from the face's top (0: about half the face).
void DrawRaisedBox(Canvas& canvas, Bounds box, float radius, Rgba color, float lip, float outline,
                   float glossDepth = 0);
// The same as a circle.
void DrawRaisedCircle(Canvas& canvas, Vec2 centre, float radius, Rgba color, float lip, float outline);
// A glyph on a raised face: white with a soft ink shadow, lifted by the lip.
void DrawGlyph(Canvas& canvas, const Shape& glyph, Rgba color = {1, 1, 1, 1});

// Lettering with an ink outline and a drop shadow.
void DrawLabel(Canvas& canvas, const Font& font, std::string_view text, float size, Vec2 anchor, const Paint& fill,
               float outline, Align align = Align::Centre, float maxWidth = 0);
void DrawLabel(Canvas& canvas, const Font& font, std::string_view text, float size, Vec2 anchor, Rgba fill,
               float outline, Align align = Align::Centre, float maxWidth = 0);

void DrawCoin(Canvas& canvas, Vec2 centre, float radius);
void DrawStar(Canvas& canvas, Vec2 centre, float radius, Rgba color, bool lit);
void DrawPadlock(Canvas& canvas, Vec2 centre, float size, Rgba body);
void DrawCheckers(Canvas& canvas, const Shape& area, Vec2 origin, float cell, Rgba a, Rgba b);

// Side views facing right, standing on `ground` (the y of the tyres' bottoms), `length` pixels long.
void DrawHoverCarSide(Canvas& canvas, Vec2 centre, float ground, float length, Rgba body, Rgba accent);
void DrawBikeSide(Canvas& canvas, Vec2 centre, float ground, float length, Rgba body, Rgba accent);
void DrawCarSide(Canvas& canvas, Vec2 centre, float ground, float length, Rgba body, Rgba accent);

}  // namespace art
