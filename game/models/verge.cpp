/*
 * Builds roadside scenery as single low-poly meshes: stands, signs, plants, buildings and lamps.
 * Each mesh function gathers primitives, flat faces and decals in a MeshBuilder and returns what
 * Take gives. Pieces rise from the ground at y = 0, and those with a front turn it toward -x,
 * where the road lies. Variation comes from hashing the seed with fixed numbers instead of from a
 * running generator, so a seed repeats its mesh and functions can be called in any order.
 */
#include "game/models/verge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"
#include "game/models/vehicle_parts.h"

namespace cr::models {

using namespace palette;
using namespace procedural;

namespace {

void Put(MeshBuilder& b, const Mesh& part, const Vector3& at, const Vector3& euler = Vec3::zero,
         const Vector3& scale = Vec3::one) {
  b.Append(part, PartTransform(at, euler, scale));
}

// Mixes three integers into 65536 even steps from 0 to 1, both ends included, so a caller that
// scales the result to an index must allow for exactly 1. The arithmetic is unsigned, so overflow
// wraps and negative arguments are fine. The arguments are not interchangeable: callers vary them
// to draw separate values from one seed.
float Hash01(int a, int b, int seed) {
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(seed) * 83492791u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  return float(h & 0xffff) / 65535.f;
}

// Factors below 1 darken and above 1 brighten; channels are capped at 1 and alpha is kept.
Color Shade(const Color& c, float f) {
  return {std::min(c.r * f, 1.f), std::min(c.g * f, 1.f), std::min(c.b * f, 1.f), c.a};
}

// Shirts of a crowd.
constexpr Color kCrowd[] = {Rgb(0xE8453C), Rgb(0xFFC93C), Rgb(0x2F80ED), Rgb(0xFFFFFF),
                            Rgb(0x3CC47C), Rgb(0xF7931E), Rgb(0x8E5CF7), Rgb(0x2EC4E6)};

}  // namespace

Mesh Grandstand(int seed, const Color& seats, const Color& roof) {
  MeshBuilder b("grandstand");
  constexpr float kLength = 16, kRow = 1.1f, kStep = 0.6f;
  constexpr int kRows = 5;
  // The rows rise away from the road (+x); spectators sit on each as a band of coloured blocks.
  for (int r = 0; r < kRows; ++r) {
    // Each row is a solid box from the ground to its own top, so no gap shows beneath. Row 0 is
    // centred at x = -2.6 with its top at 0.6, row 4 at x = 1.8 with its top at 3.0.
    const float x = -2.6f + r * kRow, top = 0.6f + r * kStep;
    Put(b, Box({kRow, top, kLength}, r % 2 ? seats : Shade(seats, 0.85f)), {x, top * 0.5f, 0});
    constexpr int kPeople = 10;
    for (int p = 0; p < kPeople; ++p) {
      // Ten people share 16 m, so slots are 1.6 m apart and the shift is at most 0.3 m either way.
      // Neighbours' centres stay at least 1.0 m apart, which keeps the 0.9 m blocks from
      // overlapping.
      const float z = -kLength * 0.5f + (p + 0.5f) * kLength / kPeople + (Hash01(r, p, seed) - 0.5f) * 0.6f;
      // A factor of 7.99 instead of 8 keeps a hash of exactly 1 at index 7, the last shirt.
      // Another seed and swapped arguments keep the colour independent of the shift above.
      const Color& shirt = kCrowd[static_cast<size_t>(Hash01(p, r, seed + 5) * 7.99f)];
      Put(b, Box({0.4f, 0.5f, 0.9f}, shirt), {x + 0.1f, top + 0.25f, z});
    }
  }
  // The back wall starts where the last row ends: -2.6 + 4.5 * 1.1 = 2.35. The height comes to 0.6
  // + 3.0 + 2.4 = 6 m.
  const float back = -2.6f + (kRows - 0.5f) * kRow, height = 0.6f + kRows * kStep + 2.4f;
  Put(b, Box({0.3f, height, kLength}, Shade(seats, 0.7f)), {back + 0.15f, height * 0.5f, 0});
  for (float z : {-kLength * 0.5f + 0.3f, 0.f, kLength * 0.5f - 0.3f})
    Put(b, Box({0.25f, height, 0.25f}, kSlate), {-2.9f, height * 0.5f, z});
  // The roof slopes down to the back, with a bright fascia toward the road.
  Put(b, Block({Vector3{-3.4f, height - 0.1f, -kLength * 0.5f - 0.4f},
                {back + 0.4f, height - 0.7f, -kLength * 0.5f - 0.4f},
                {back + 0.4f, height - 0.7f, kLength * 0.5f + 0.4f},
                {-3.4f, height - 0.1f, kLength * 0.5f + 0.4f},
                {-3.4f, height + 0.25f, -kLength * 0.5f - 0.4f},
                {back + 0.4f, height - 0.35f, -kLength * 0.5f - 0.4f},
                {back + 0.4f, height - 0.35f, kLength * 0.5f + 0.4f},
                {-3.4f, height + 0.25f, kLength * 0.5f + 0.4f}},
               roof),
      Vec3::zero);
  // Eight 2 m panels, each drawn 1.9 m wide so a strip of roof colour parts them, centred on the
  // roof's 0.35 m front edge.
  for (int i = 0; i < 8; ++i)
    Decal(b, {-3.4f, height + 0.075f, -kLength * 0.5f + (i + 0.5f) * kLength / 8}, Vec3::left,
          {kLength / 8 - 0.1f, 0.3f}, i % 2 ? kWhite : kInk);
  return b.Take();
}

Mesh Flag(int seed, const Color& cloth, const Color& band) {
  MeshBuilder b("flag");
  const float h = 5.5f + Hash01(seed, 1, 2) * 1.5f;
  Put(b, Cylinder({0.12f, h, 0.12f}, 6, kSilver, kWhite, kWhite), {0, h * 0.5f, 0});
  Put(b, Sphere({0.22f, 0.22f, 0.22f}, 6, kYellow), {0, h + 0.08f, 0});
  // The cloth ripples: three panels at slight angles, the middle in the band colour.
  const float w = 1.0f, tall = 1.3f;
  for (int i = 0; i < 3; ++i) {
    // The cloth begins at 0.06, half the pole's width, so it meets the pole's surface.
    const float z0 = 0.06f + i * w, bend = (i % 2 ? 0.12f : -0.12f);
    const Vector3 a(0, h - 0.1f, z0), c(bend, h - 0.1f, z0 + w), d(bend, h - 0.1f - tall, z0 + w),
        e(0, h - 0.1f - tall, z0);
    // The cloth has no thickness, so each panel is laid twice with opposite directions to show
    // from both sides. The direction comes from the panel's own edges because the bend tilts it.
    b.Face({a, c, d, e}, i == 1 ? band : cloth, glm::cross(c - a, e - a));
    b.Face({a, c, d, e}, i == 1 ? band : cloth, -glm::cross(c - a, e - a));
  }
  return b.Take();
}

Mesh Billboard(int seed, const Color& board, const Color& band) {
  MeshBuilder b("billboard");
  const float w = 7, h = 3.2f, up = 2.2f;
  for (float z : {-w * 0.35f, w * 0.35f}) Put(b, Box({0.2f, up + h * 0.5f, 0.2f}, kSlate), {0.2f, (up + h * 0.5f) * 0.5f, z});
  Put(b, BevelBox({0.25f, h, w}, 0.06f, Shade(board, 0.75f)), {0, up + h * 0.5f, 0});
  // The advert: a field of the board colour, a bright band and a badge, set by the seed.
  const float bandAt = up + h * (0.3f + 0.4f * Hash01(seed, 2, 9));
  // The layers step 5 mm further toward the road, from -0.125 on the board's face to -0.14, so
  // that board, band, badge and badge centre never share a plane. Keep that order when adding a
  // layer.
  Decal(b, {-0.125f, up + h * 0.5f, 0}, Vec3::left, {w - 0.3f, h - 0.3f}, board);
  Decal(b, {-0.13f, bandAt, 0}, Vec3::left, {w - 0.3f, h * 0.22f}, band);
  // Both discs repeat the same hash call, which keeps them concentric. The shift is at most 1.75 m
  // and the radius 0.96 m, so the badge stays inside the field's 3.35 m half width.
  Roundel(b, {-0.135f, up + h * 0.5f, (Hash01(seed, 3, 1) - 0.5f) * w * 0.5f}, Vec3::left, h * 0.3f, 12, kWhite);
  Roundel(b, {-0.14f, up + h * 0.5f, (Hash01(seed, 3, 1) - 0.5f) * w * 0.5f}, Vec3::left, h * 0.18f, 10, band);
  return b.Take();
}

Mesh Chevron(const Color& board, const Color& arrow) {
  MeshBuilder b("chevron");
  const float w = 3.6f, h = 1.2f, up = 0.6f;
  for (float z : {-w * 0.35f, w * 0.35f}) Put(b, Box({0.12f, up + h * 0.5f, 0.12f}, kSlate), {0.1f, (up + h * 0.5f) * 0.5f, z});
  Put(b, Box({0.12f, h, w}, board), {0, up + h * 0.5f, 0});
  // Arrows point toward +z, the way the road turns.
  for (int i = 0; i < 3; ++i) {
    const float z = -w * 0.32f + i * w * 0.32f, y = up + h * 0.5f;
    const Vector3 n = Vec3::left;
    // Two strokes meet at the tip, z + 0.2. The upper one lies 5 mm further out so their overlap
    // does not flicker.
    Stripe(b, {-0.06f, y - h * 0.35f, z - 0.25f}, {-0.06f, y, z + 0.2f}, n, 0.16f, arrow);
    Stripe(b, {-0.065f, y, z + 0.2f}, {-0.065f, y + h * 0.35f, z - 0.25f}, n, 0.16f, arrow);
  }
  return b.Take();
}

Mesh TyreStack(int seed, const Color& paint) {
  MeshBuilder b("tyre_stack");
  // Points are (radius, height) from the axis round the outside and back. Seven points make six
  // bands, which the six colours below match in order.
  const std::vector<Vector2> tyre = {{0, 0}, {0.2f, 0}, {0.36f, 0.02f}, {0.4f, 0.14f}, {0.36f, 0.26f}, {0.2f, 0.28f},
                                     {0, 0.28f}};
  for (int i = 0; i < 3; ++i) {
    const Color side = i == 2 ? paint : kTyre;
    // Tyres are 0.28 high and stacked at that step. Each turns 22.5 degrees, half of one of its
    // eight segments, so the corners of neighbours are staggered.
    Put(b, Lathe(tyre, 8, {Shade(kTyre, 0.6f), kTyre, side, side, kTyre, Shade(kTyre, 0.6f)}),
        {(Hash01(seed, i, 4) - 0.5f) * 0.06f, i * 0.28f, 0}, {0, 22.5f * i, 0});
  }
  return b.Take();
}

Mesh Bush(int seed, const Color& leaves) {
  MeshBuilder b("bush");
  for (int i = 0; i < 3; ++i) {
    // The angle is in radians: lumps 1 and 2 fall in separate sectors, 2.1 to 4.2 and 4.2 to 6.3,
    // so they never pile up on one side. Lump 0 stays in the middle because (i > 0) zeroes its
    // offset.
    const float a = (Hash01(seed, i, 5) + i) * 2.1f, r = 0.55f + 0.25f * Hash01(i, seed, 6);
    const Vector3 at(std::cos(a) * 0.45f * (i > 0), r * 0.75f, std::sin(a) * 0.45f * (i > 0));
    Put(b, Sphere({r * 2, r * 1.5f, r * 2}, 6, Shade(leaves, 0.85f + 0.12f * i)), at, {0, a * 50.f, 0});
  }
  return b.Take();
}

Mesh PalmTree(int seed, const Color& fronds, const Color& trunk) {
  MeshBuilder b("palm_tree");
  // The lean is in degrees, 8 to 22; h is the length along the trunk, so a leaning palm stands a
  // little lower.
  const float lean = 8 + 14 * Hash01(seed, 1, 3), h = 6.5f + Hash01(seed, 2, 3);
  // The trunk in five ringed segments, leaning further as it rises.
  Vector3 at(0, 0, 0);
  const float heading = Hash01(seed, 3, 3) * 360.f;
  for (int i = 0; i < 5; ++i) {
    // Each segment starts where the last ended and tilts by a further fifth of the lean: a lean of
    // 20 gives 4, 8, 12, 16 and 20 degrees.
    const float tilt = lean * (i + 1) / 5.f, len = h / 5.f, width = 0.34f - 0.03f * i;
    const Vector3 dir = glm::normalize(Vector3(std::sin(tilt * Mathf::Deg2Rad), std::cos(tilt * Mathf::Deg2Rad), 0));
    const Vector3 end = at + dir * len;
    Mesh piece = Cylinder({width, len, width}, 6, i % 2 ? trunk : Shade(trunk, 0.85f), trunk, trunk, 0.85f);
    // Cylinders are centred on their origin, hence the midpoint. The tilt is negated because a
    // positive turn about z would lean the piece toward -x, away from dir.
    Put(b, piece, (at + end) * 0.5f, {0, 0, -tilt});
    at = end;
  }
  // Fronds: long drooping leaves round the crown.
  for (int i = 0; i < 7; ++i) {
    const float a = i * 360.f / 7 + Hash01(seed, i, 8) * 20.f;
    const float ca = std::cos(a * Mathf::Deg2Rad), sa = std::sin(a * Mathf::Deg2Rad);
    const Vector3 out(ca, 0, sa), side(-sa, 0, ca);
    const Vector3 mid = at + out * 1.4f + Vector3(0, 0.25f, 0), tip = at + out * 2.6f + Vector3(0, -0.7f, 0);
    const Color tone = Shade(fronds, 0.85f + 0.2f * Hash01(i, seed, 9));
    // The two halves share the line from crown to tip, and their outer corners lie above it, which
    // folds the frond along its middle. Each half is laid facing up and down so it also shows from
    // below.
    for (float s : {-1.f, 1.f}) {
      const Vector3 wing = mid + side * (0.45f * s);
      b.Face({at, wing, tip}, tone, Vec3::up);
      b.Face({at, wing, tip}, tone, Vec3::down);
    }
  }
  Put(b, Sphere({0.5f, 0.4f, 0.5f}, 6, Shade(trunk, 0.7f)), at);
  // The palm is built leaning toward +x and turned only once complete, so trunk and fronds keep
  // together. The turn is about the trunk's foot at the origin, which therefore stays put.
  MeshBuilder turned("palm_tree");
  turned.Append(b.Take(), PartTransform(Vec3::zero, {0, heading, 0}));
  return turned.Take();
}

Mesh Cactus(int seed, const Color& color) {
  MeshBuilder b("cactus");
  const float h = 3.2f + Hash01(seed, 1, 4) * 1.6f;
  Put(b, Cylinder({0.5f, h, 0.5f}, 7, color, Shade(color, 0.8f), Shade(color, 0.8f), 0.8f), {0, h * 0.5f, 0});
  for (float side : {-1.f, 1.f}) {
    // The cast gives 1 and 3 for the two sides, so each arm draws its own height. An arm ends at
    // 0.85 h at most, below the trunk's top.
    const float at = h * (0.35f + 0.2f * Hash01(seed, int(side + 2), 4)), up = h * 0.3f;
    Put(b, Cylinder({0.3f, 0.7f, 0.3f}, 6, color, color, color), {side * 0.5f, at, 0}, {0, 0, 90});
    Put(b, Cylinder({0.3f, up, 0.3f}, 6, Shade(color, 0.92f), color, color, 0.8f), {side * 0.85f, at + up * 0.5f, 0});
  }
  return b.Take();
}

Mesh SnowPine(int seed, const Color& needles, const Color& snow) {
  MeshBuilder b("snow_pine");
  const float h = 6 * (0.9f + 0.2f * Hash01(seed, 1, 5));
  const float twist = Hash01(seed, 2, 5) * 60.f;
  Put(b, Cylinder({h * 0.08f, h * 0.3f, h * 0.08f}, 6, kBark, kBark, kBark), {0, h * 0.15f, 0});
  // Base, height and radius of each tier as fractions of h. Each tier starts below the top of the
  // one before, and the last ends at 0.62 + 0.38 = 1, the full height.
  const float tiers[3][3] = {{0.2f, 0.42f, 0.3f}, {0.42f, 0.34f, 0.23f}, {0.62f, 0.38f, 0.16f}};
  for (int i = 0; i < 3; ++i) {
    // Needles below, a cap of snow on the upper half of each tier.
    const float base = h * tiers[i][0], tall = h * tiers[i][1], r = h * tiers[i][2];
    // The lower half narrows to half its width, exactly where the snow cone begins, and both share
    // one twist, so the two read as a single cone. Change their sizes or angles together.
    Put(b, Cylinder({r * 2, tall * 0.5f, r * 2}, 7, Shade(needles, 0.9f + 0.1f * i), needles, needles, 0.5f),
        {0, base + tall * 0.25f, 0}, {0, twist + i * 25.f, 0});
    Put(b, Cylinder({r, tall * 0.5f, r}, 7, snow, snow, snow, 0), {0, base + tall * 0.75f, 0}, {0, twist + i * 25.f, 0});
  }
  return b.Take();
}

Mesh Cabin(int seed, const Color& walls, const Color& roof) {
  MeshBuilder b("cabin");
  const float w = 5 + 2 * Hash01(seed, 1, 6), d = 4 + Hash01(seed, 2, 6), h = 2.8f;
  Put(b, BevelBox({d, h, w}, 0.08f, walls), {0, h * 0.5f, 0});
  // A pitched roof overhanging the walls.
  const float over = 0.35f, ridge = h + 1.6f;
  // The eaves sit 0.1 below the wall tops and 0.35 outside them, so the slopes pass over the
  // walls' upper edges. The five faces below close the roof into a solid prism.
  const Vector3 l0(-d * 0.5f - over, h - 0.1f, -w * 0.5f - over), l1(-d * 0.5f - over, h - 0.1f, w * 0.5f + over);
  const Vector3 r0(d * 0.5f + over, h - 0.1f, -w * 0.5f - over), r1(d * 0.5f + over, h - 0.1f, w * 0.5f + over);
  const Vector3 t0(0, ridge, -w * 0.5f - over), t1(0, ridge, w * 0.5f + over);
  b.Face({l0, l1, t1, t0}, roof, {-1, 1, 0});
  b.Face({r0, r1, t1, t0}, Shade(roof, 0.85f), {1, 1, 0});
  b.Face({l0, r0, t0}, Shade(roof, 0.7f), Vec3::back);
  b.Face({l1, r1, t1}, Shade(roof, 0.7f), Vec3::forward);
  b.Face({l0, l1, r1, r0}, Shade(roof, 0.6f), Vec3::down);
  // Windows and a door toward the road, a chimney.
  for (float z : {-w * 0.28f, w * 0.28f}) Decal(b, {-d * 0.5f, 1.6f, z}, Vec3::left, {0.9f, 0.8f}, kLamp);
  Decal(b, {-d * 0.5f, 0.9f, 0}, Vec3::left, {0.9f, 1.8f}, Shade(kBark, 0.8f));
  // The chimney starts at ridge - 0.9, under the slope at that spot, so its open-looking foot is
  // hidden, and it rises 0.5 above the ridge.
  Put(b, Box({0.5f, 1.4f, 0.5f}, kSlate), {d * 0.2f, ridge - 0.2f, w * 0.25f});
  return b.Take();
}

Mesh Tower(int seed, const Color& walls, const Color& windows) {
  MeshBuilder b("tower");
  // The cast drops the fraction, giving 4 to 13 floors, or 12 to 39 m.
  const int floors = 4 + static_cast<int>(Hash01(seed, 1, 7) * 9.99f);
  const float w = 9 + 5 * Hash01(seed, 2, 7), d = 9 + 5 * Hash01(seed, 3, 7), storey = 3.f, h = floors * storey;
  Put(b, Box({d, h, w}, walls), {0, h * 0.5f, 0});
  Put(b, Box({d * 0.4f, 1.6f, w * 0.4f}, Shade(walls, 0.8f)), {0, h + 0.8f, 0});
  // One band of windows a floor on each face, a few left dark.
  const Vector3 faces[4] = {Vec3::left, Vec3::right, Vec3::back, Vec3::forward};
  for (const Vector3& n : faces) {
    const float across = std::abs(n.x) > 0 ? w : d, out = std::abs(n.x) > 0 ? d * 0.5f : w * 0.5f;
    for (int f = 0; f < floors; ++f) {
      // The middle argument is -3, 3, -7 or 7 depending on the face, so each face gets its own
      // pattern; about three bands in four are lit.
      const bool lit = Hash01(f, int(n.x * 3 + n.z * 7), seed) > 0.25f;
      const Vector3 at = n * out + Vector3(0, f * storey + storey * 0.55f, 0);
      Decal(b, at, n, {across - 1.2f, storey * 0.45f}, lit ? Glowing(windows) : Shade(walls, 0.6f));
    }
  }
  return b.Take();
}

Mesh LampPost(const Color& pole, const Color& light) {
  MeshBuilder b("lamp_post");
  Put(b, Cylinder({0.16f, 7, 0.16f}, 6, pole, pole, pole, 0.7f), {0, 3.5f, 0});
  b.Append(Beam({0, 6.9f, 0}, {-1.4f, 7.1f, 0}, 0.12f, pole));
  Put(b, BevelBox({0.7f, 0.18f, 0.4f}, 0.05f, pole), {-1.5f, 7.05f, 0});
  // The light lies on the underside of the head: 7.05 less half of 0.18 is 6.96.
  Decal(b, {-1.5f, 6.96f, 0}, Vec3::down, {0.6f, 0.3f}, Glowing(light));
  return b.Take();
}

}  // namespace cr::models
