#pragma once
// Track scenery and the moving track pieces, low-poly and closed. Each stands with its pivot on the ground at
// its centre; `size` is the piece's full extent in metres.
#include "engine/core/mesh.h"

namespace cr::models {

Mesh PineTree(float height, int seed, const Color& needles, const Color& bark);
Mesh RoundTree(float height, int seed, const Color& leaves, const Color& bark);
// A lumpy boulder; the same seed gives the same rock.
Mesh Rock(const Vector3& size, int seed, const Color& color);
// Two pillars and a beam with a checkered banner; size.x is the span between the pillars' inner faces.
Mesh StartArch(const Vector3& size, const Color& pillars, const Color& banner);
// A striped road barrier along x.
Mesh Barrier(const Vector3& size, const Color& a, const Color& b);
// A road trap's block along x: solid from the road up, striped, with a dark cap, so its whole box is what a
// car hits.
Mesh TrapBlock(const Vector3& size, const Color& a, const Color& b);
// A bridge deck along z with an asphalt top and railings on both sides; size.y includes the railings.
Mesh Bridge(const Vector3& size, const Color& deck, const Color& rails);
// A ramp rising toward +z, striped across its width.
Mesh Ramp(const Vector3& size, const Color& a, const Color& b);
// An elevator platform with a hazard-striped rim.
Mesh ElevatorPlatform(const Vector3& size, const Color& deck, const Color& rim);
// A ribbed shipping container along z.
Mesh Container(const Vector3& size, const Color& color);
// A traffic cone.
Mesh TrafficCone(float height, const Color& color);

}  // namespace cr::models
