#pragma once
// Pieces the vehicle models share: rounded wheels, lamps and decals. Decals and lamps are single faces laid
// a few millimetres off a body's surface, so they cost two triangles and never flicker into it.
#include <vector>

#include "engine/core/mesh.h"
#include "engine/render/procedural/mesh_builder.h"

namespace cr::models {

// A wheel with its axle along y: a rounded tyre (tread blocks in `tread` on every other segment), a dished
// rim of `rim` with `spoke` on every other segment so a spin shows, and a hub.
Mesh RoundWheel(float radius, float width, const Color& rim, const Color& spoke, const Color& hub,
                const Color& tread);

// A flat quad centred at `at` facing `outward`, `size` across (x) and high (y) in its own plane.
void Decal(MeshBuilder& b, const Vector3& at, const Vector3& outward, const Vector2& size, const Color& color);
// A flat disc of `sides` corners facing `outward`.
void Roundel(MeshBuilder& b, const Vector3& at, const Vector3& outward, float radius, int sides, const Color& color);
// A flat strip from a to b (on a surface facing `outward`), `width` wide.
void Stripe(MeshBuilder& b, const Vector3& a, const Vector3& c, const Vector3& outward, float width,
            const Color& color);

// Where a side profile ((z, y) points round a convex outline) is crossed: its top at `z`, its front (largest
// z) or back at height `y`, with the outward normal there in (y, z) as a 3D direction.
struct ProfileHit {
  float at = 0;
  Vector3 normal{0, 1, 0};
};
ProfileHit TopAt(const std::vector<Vector2>& profile, float z);
ProfileHit FrontAt(const std::vector<Vector2>& profile, float y);
ProfileHit BackAt(const std::vector<Vector2>& profile, float y);

}  // namespace cr::models
