#pragma once
// The basic solids, centred on the origin, flat-shaded, closed. Sizes are full extents in metres.
#include <array>
#include <vector>

#include "engine/core/mesh.h"

namespace cr::procedural {

Mesh Box(const Vector3& size, const Color& color);
// Any convex block from its eight corners: bottom four then top four, each in the same order around.
Mesh Block(const std::array<Vector3, 8>& corners, const Color& color);
// A beam of square section `thickness` from a to b.
Mesh Beam(const Vector3& a, const Vector3& b, float thickness, const Color& color);
// A cylinder (or cone, or frustum) along y. `size.x`/`size.z` are the bottom's diameters, `size.y` the height;
// `topScale` scales the top (0 makes a cone). The caps' slices alternate between `cap` and `capAlt`, so a spin
// about the axis shows.
Mesh Cylinder(const Vector3& size, int segments, const Color& side, const Color& cap, const Color& capAlt,
              float topScale = 1.f);
// A ramp block: the bottom and the front (+z) face are full, the top slopes up from the back's bottom edge
// (-z) to the front's top edge, so driving forward over it climbs.
Mesh Wedge(const Vector3& size, const Color& color);
// A low-poly ellipsoid: `segments` around (at least 3), half as many rings.
Mesh Sphere(const Vector3& size, int segments, const Color& color);
// A hollow cylinder along z: outer diameters size.x/size.y, length size.z, wall `wall` thick. Its faces
// alternate between two colours around the axis, so a spin about z shows.
Mesh Tube(const Vector3& size, float wall, int segments, const Color& a, const Color& b);

// A convex side profile (points in (z, y), either way round) extruded across x from -halfWidth to
// +halfWidth, every edge rounded off by a `bevel` chamfer. The two side faces take `cap`, the chamfers `color`,
// and the faces around the profile `edges[i]` for the edge from point i to i + 1 (`color` where not given).
// `topInset` narrows the solid toward its top by that much a side (a cabin's tumblehome); faces stay flat.
Mesh BevelPrism(const std::vector<Vector2>& profile, float halfWidth, float bevel, const Color& color,
                const Color& cap, const std::vector<Color>& edges = {}, float topInset = 0);
// A box with its edges chamfered by `bevel`.
Mesh BevelBox(const Vector3& size, float bevel, const Color& color);
// A solid of revolution about y: `profile` is (radius, y) from the axis at the bottom round the outside to the
// axis at the top. Band i (point i to i + 1) takes `colors[i]` on even segments and `alt[i]` on odd ones, so a
// spin about the axis shows (missing entries take the last colour given).
Mesh Lathe(const std::vector<Vector2>& profile, int segments, const std::vector<Color>& colors,
           const std::vector<Color>& alt = {});

}  // namespace cr::procedural
