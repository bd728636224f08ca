/*
 * Builds trees, rocks and track pieces by appending simple coloured solids to a MeshBuilder and
 * handing over the finished mesh with Take. The pieces stand on y 0 and are centred on x and z, so
 * a caller can place them by their ground point. Variation comes from Hash01, which depends on
 * nothing but its arguments, so the same seed gives the same mesh each time. The sized pieces
 * derive stripe, post and rib counts from their size, with lower limits that keep small sizes from
 * dividing by zero.
 */
#include "game/models/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"

namespace cr::models {

using namespace palette;
using namespace procedural;

namespace {

void Put(MeshBuilder& b, const Mesh& part, const Vector3& at, const Vector3& euler = Vec3::zero) {
  b.Append(part, PartTransform(at, euler));
}

// Deterministic 0..1 from integers.
float Hash01(int a, int b, int seed) {
  // Unsigned arithmetic wraps on overflow, and negative inputs convert to it in a defined way, so
  // any integers will do.
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(seed) * 83492791u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  // Sixteen bits over 65535 give a range that includes both 0 and 1.
  return float(h & 0xffff) / 65535.f;
}

// Nothing is clamped: a factor above 1 can lift a channel past 1. Alpha is kept as it is.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

Mesh PineTree(float height, int seed, const Color& needles, const Color& bark) {
  MeshBuilder b("pine_tree");
  const float h = height;
  // The seed does no more than turn the tiers, by 0 to 60 degrees; the proportions are the same
  // for every pine.
  const float twist = Hash01(seed, 1, 7) * 60.f;
  Put(b, Cylinder({h * 0.08f, h * 0.3f, h * 0.08f}, 6, bark, Shade(bark, 0.8f), Shade(bark, 0.8f)), {0, h * 0.15f, 0});
  // Tiers overlap: the first spans 0.2 to 0.62 of the height, the second 0.42 to 0.76, the third
  // 0.62 to 1.0. The trunk ends at 0.3, hidden inside the first.
  const float tiers[3][3] = {
      {0.2f, 0.42f, 0.3f}, {0.42f, 0.34f, 0.23f}, {0.62f, 0.38f, 0.16f}};  // base, height, radius
  for (int i = 0; i < 3; ++i) {
    // The factors 0.9, 1.0 and 1.1 make the tree lighter toward its tip.
    const Color tone = Shade(needles, 0.9f + 0.1f * i);
    // The last argument, 0, draws the cylinder's top in to a point. The extra 25 degrees per tier
    // keeps the seven-sided cones from lining up.
    Put(b,
        Cylinder({h * tiers[i][2] * 2, h * tiers[i][1], h * tiers[i][2] * 2}, 7, tone, Shade(needles, 0.7f),
                 Shade(needles, 0.7f), 0),
        {0, h * (tiers[i][0] + tiers[i][1] * 0.5f), 0}, {0, twist + i * 25.f, 0});
  }
  return b.Take();
}

Mesh RoundTree(float height, int seed, const Color& leaves, const Color& bark) {
  MeshBuilder b("round_tree");
  const float h = height;
  Put(b, Cylinder({h * 0.1f, h * 0.45f, h * 0.1f}, 6, bark, Shade(bark, 0.8f), Shade(bark, 0.8f)), {0, h * 0.225f, 0});
  for (int i = 0; i < 3; ++i) {
    // The factor 2.1 is about a third of a turn in radians, so each ball gets its own sector: 0 to
    // 2.1, 2.1 to 4.2 and 4.2 to 6.3.
    const float a = (Hash01(seed, i, 3) + i) * 2.1f;
    const float r = h * (0.26f - 0.04f * i);
    // The offset grows with i, so the largest ball stays on the trunk's axis and covers its top,
    // while the smaller ones move out by 0.1 and 0.2 of the height.
    const Vector3 at(std::cos(a) * h * 0.1f * i, h * (0.62f + 0.08f * i), std::sin(a) * h * 0.1f * i);
    Put(b, Sphere({r * 2, r * 1.8f, r * 2}, 7, Shade(leaves, 0.9f + 0.08f * i)), at, {0, a * 40.f, 0});
  }
  return b.Take();
}

Mesh Rock(const Vector3& size, int seed, const Color& color) {
  // A coarse sphere whose corners are pushed in and out by a hash of where they sit, so that neighbouring
  // faces still share their corners exactly.
  constexpr int kAround = 7, kRings = 4;
  // Returns the same point for the same ring and segment, whichever face asks for it. Ring 0 is
  // the top pole and ring 4 the bottom one, both without any push.
  auto corner = [&](int ring, int seg) {
    if (ring == 0) return Vector3(0, size.y, 0);
    if (ring == kRings) return Vector3(0, 0, 0);
    // Wraps the segment before it is hashed: the last face asks for segment 7 and has to get
    // exactly segment 0, or the rock would have a crack.
    seg = (seg % kAround + kAround) % kAround;
    const float theta = Mathf::PI * float(ring) / float(kRings), phi = 2.f * Mathf::PI * float(seg) / float(kAround);
    // The push runs from 0.78 to 1.18 and applies to x and z alone, so a rock can bulge 18 percent
    // past its nominal half-width but keeps its height.
    const float k = 0.78f + 0.4f * Hash01(ring, seg, seed);
    return Vector3(std::sin(theta) * std::cos(phi) * size.x * 0.5f * k, (std::cos(theta) * 0.5f + 0.5f) * size.y,
                   std::sin(theta) * std::sin(phi) * size.z * 0.5f * k);
  };
  MeshBuilder b("rock");
  // A point inside the rock; the direction from it to a triangle's centroid tells the builder
  // which side faces out.
  const Vector3 centre(0, size.y * 0.45f, 0);
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kAround; ++s) {
      const Vector3 a = corner(r, s), bb = corner(r, s + 1), c = corner(r + 1, s + 1), d = corner(r + 1, s);
      // The 11 gives the tones another pattern than the corner pushes. Adding it as unsigned
      // avoids signed overflow for a seed near the largest int.
      const Color tone =
          Shade(color, 0.85f + 0.25f * Hash01(r, s, static_cast<int>(static_cast<uint32_t>(seed) + 11u)));
      // The top ring's first triangle and the bottom ring's second collapse onto the poles.
      if (r != 0) b.Triangle(a, bb, c, tone, (a + bb + c) / 3.f - centre);
      if (r != kRings - 1) b.Triangle(a, c, d, tone, (a + c + d) / 3.f - centre);
    }
  return b.Take();
}

Mesh StartArch(const Vector3& size, const Color& pillars, const Color& banner) {
  MeshBuilder b("start_arch");
  const float span = size.x, h = size.y, depth = std::max(size.z, 0.4f);
  // Pillars stand outside the span, so the opening stays size.x wide. A span of 14 gives pillars
  // of 0.84; below a span of 10 the minimum of 0.6 applies.
  const float pillar = std::max(0.6f, span * 0.06f);
  for (float side : {-1.f, 1.f}) {
    Put(b, Box({pillar, h, depth}, pillars), {side * (span + pillar) * 0.5f, h * 0.5f, 0});
    Put(b, Box({pillar * 1.4f, 0.3f, depth * 1.4f}, Shade(pillars, 0.7f)), {side * (span + pillar) * 0.5f, 0.15f, 0});
  }
  const float beamH = std::max(1.0f, h * 0.22f), beamW = span + pillar * 2;
  Put(b, Box({beamW, beamH, depth}, pillars), {0, h - beamH * 0.5f, 0});
  // Checkered banner on both faces of the beam: two rows of squares.
  const int columns = std::max(4, int(beamW / (beamH * 0.45f)));
  // The two rows fill 0.8 of the beam's height, leaving a margin of a tenth above and below. For a
  // 14 by 6 arch the beam is 15.68 by 1.32 and gets 26 columns.
  const float cell = beamW / columns, cellH = beamH * 0.8f / 2;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < columns; ++col) {
      const Color color = (row + col) % 2 ? banner : kInk;
      const Vector3 at(-beamW * 0.5f + cell * (col + 0.5f), h - beamH * 0.1f - cellH * (row + 0.5f), 0);
      // Half of the 0.04 thickness is added to the offset, so the square lies on the beam's face
      // and doesn't sink into it.
      Put(b, Box({cell, cellH, 0.04f}, color), at + Vector3(0, 0, -depth * 0.5f - 0.02f));
      Put(b, Box({cell, cellH, 0.04f}, color), at + Vector3(0, 0, depth * 0.5f + 0.02f));
    }
  // The line itself, checkered across the road between the pillars, a hair above the asphalt.
  const int across = std::max(4, int(span / 0.8f));
  // Dividing the span by the whole number of squares makes them fit exactly: a span of 14 gives 17
  // squares of about 0.82.
  const float square = span / across;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < across; ++col) {
      // The rows sit half a square before and behind z 0, so the line is centred under the arch.
      const Vector3 at(-span * 0.5f + square * (col + 0.5f), 0.03f, (row - 0.5f) * square);
      const float hs = square * 0.5f;
      const std::vector<Vector3> q = {at + Vector3(-hs, 0, -hs), at + Vector3(hs, 0, -hs), at + Vector3(hs, 0, hs),
                                      at + Vector3(-hs, 0, hs)};
      const Color& c = (row + col) % 2 ? kWhite : kInk;
      // The quad is added twice, facing up and facing down, so it can be seen from both sides.
      b.Face(q, c, Vec3::up);
      b.Face(q, c, Vec3::down);
    }
  // Start lights under the beam, facing the grid.
  const float lampsY = h - beamH - 0.35f;
  // The housing has a fixed size, and its top hangs 0.05 below the beam.
  Put(b, Box({2.6f, 0.6f, 0.3f}, kInk), {0, lampsY, 0});
  for (int i = 0; i < 5; ++i) {
    // Lamp centres run from x -1 to 1 in the 2.6 wide housing. At z -0.16 they lie 0.01 in front
    // of its face at -0.15.
    const Vector3 at(-1.0f + 0.5f * i, lampsY, -0.16f);
    const std::vector<Vector3> disc = [&] {
      std::vector<Vector3> d;
      // Eight steps of 0.785 radians, about 45 degrees each, close the circle.
      for (int k = 0; k < 8; ++k)
        d.push_back(at + Vector3(std::cos(k * 0.785f) * 0.17f, std::sin(k * 0.785f) * 0.17f, 0));
      return d;
    }();
    b.Face(disc, kTailLamp, Vec3::back);
    b.Face(disc, kTailLamp, Vec3::forward);
  }
  return b.Take();
}

Mesh Barrier(const Vector3& size, const Color& a, const Color& bColor) {
  MeshBuilder b("barrier");
  // Rounding to the nearest stripe of about 0.8 and then dividing keeps the total length exact: a
  // length of 8 gives ten stripes.
  const int stripes = std::max(2, int(std::round(size.x / 0.8f)));
  const float w = size.x / stripes, beamH = size.y * 0.45f;
  for (int i = 0; i < stripes; ++i)
    Put(b, Box({w, beamH, size.z * 0.7f}, i % 2 ? bColor : a),
        {-size.x * 0.5f + w * (i + 0.5f), size.y - beamH * 0.5f, 0});
  // Two posts on base plates, inside the barrier's box whatever its proportions.
  const float base = std::min(size.z, size.x * 0.25f), post = base * 0.5f;
  for (float side : {-1.f, 1.f}) {
    // Moves the post in by half a base plate, so the plate's outer edge ends flush with the
    // barrier's end.
    const float x = side * (size.x * 0.5f - base * 0.5f);
    Put(b, Box({post, size.y - beamH, post}, kGraphite), {x, (size.y - beamH) * 0.5f, 0});
    Put(b, Box({base, std::min(0.1f, size.y * 0.1f), size.z}, kGraphite), {x, std::min(0.05f, size.y * 0.05f), 0});
  }
  return b.Take();
}

Mesh TrapBlock(const Vector3& size, const Color& a, const Color& bColor) {
  MeshBuilder b("trap_block");
  const int stripes = std::max(2, int(std::round(size.x / 0.7f)));
  // The cap's thickness is taken out of the body, so the two together are exactly size.y high.
  const float w = size.x / stripes, cap = std::min(0.12f, size.y * 0.1f), body = size.y - cap;
  for (int i = 0; i < stripes; ++i)
    Put(b, Box({w, body, size.z}, i % 2 ? bColor : a), {-size.x * 0.5f + w * (i + 0.5f), body * 0.5f, 0});
  Put(b, Box({size.x, cap, size.z}, kGraphite), {0, size.y - cap * 0.5f, 0});
  return b.Take();
}

Mesh Bridge(const Vector3& size, const Color& deck, const Color& rails) {
  MeshBuilder b("bridge");
  // The vehicles' surface is near deckH, not at size.y, which is the top of the rails.
  const float deckH = std::min(0.8f, size.y * 0.45f), railH = size.y - deckH;
  Put(b, Box({size.x, deckH, size.z}, deck), {0, deckH * 0.5f, 0});
  Put(b, Box({size.x - 1.0f, 0.04f, size.z}, kAsphalt), {0, deckH + 0.02f, 0});
  // The line starts where the asphalt ends: its underside is at deckH + 0.065 - 0.025 = deckH +
  // 0.04.
  Put(b, Box({0.15f, 0.05f, size.z}, kWhite), {0, deckH + 0.065f, 0});
  // At least two posts, because the spacing divides by posts - 1. A length of 20 gives nine posts,
  // 2.475 apart.
  const int posts = std::max(2, int(size.z / 2.5f) + 1);
  for (float side : {-1.f, 1.f}) {
    const float x = side * (size.x * 0.5f - 0.2f);
    Put(b, Box({0.2f, 0.12f, size.z}, rails), {x, deckH + railH - 0.06f, 0});
    Put(b, Box({0.14f, 0.08f, size.z}, rails), {x, deckH + railH * 0.5f, 0});
    for (int i = 0; i < posts; ++i)
      Put(b, Box({0.18f, railH, 0.18f}, Shade(rails, 0.8f)),
          {x, deckH + railH * 0.5f, -size.z * 0.5f + 0.1f + (size.z - 0.2f) * i / (posts - 1)});
  }
  return b.Take();
}

Mesh Ramp(const Vector3& size, const Color& a, const Color& bColor) {
  MeshBuilder b("ramp");
  // Setting the lowest bit turns an even count into the next odd one, so 6 becomes 7 and 7 stays
  // 7.
  const int stripes = std::max(3, int(std::round(size.x / 1.0f)) | 1);  // odd: both edges take colour a
  const float w = size.x / stripes;
  for (int i = 0; i < stripes; ++i)
    Put(b, Wedge({w, size.y, size.z}, i % 2 ? bColor : a), {-size.x * 0.5f + w * (i + 0.5f), size.y * 0.5f, 0});
  return b.Take();
}

Mesh ElevatorPlatform(const Vector3& size, const Color& deck, const Color& rim) {
  MeshBuilder b("elevator");
  // The rim is a tenth of the shorter side, at most 0.5, so the deck inside it keeps a positive
  // width.
  const float rimW = std::min(0.5f, std::min(size.x, size.z) * 0.1f);
  Put(b, Box({size.x - rimW * 2, size.y, size.z - rimW * 2}, deck), {0, size.y * 0.5f, 0});
  // Hazard stripes all round: alternating blocks along each edge.
  auto edge = [&](Vector3 from, Vector3 to, float across, bool alongX) {
    const float length = glm::length(to - from);
    const int n = std::max(2, int(length / 0.6f));
    for (int i = 0; i < n; ++i) {
      const Vector3 at = from + (to - from) * ((i + 0.5f) / n);
      const Vector3 box = alongX ? Vector3(length / n, size.y, across) : Vector3(across, size.y, length / n);
      Put(b, Box(box, i % 2 ? kInk : rim), at);
    }
  };
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, y = size.y * 0.5f;
  edge({-hx, y, -hz + rimW * 0.5f}, {hx, y, -hz + rimW * 0.5f}, rimW, true);
  edge({-hx, y, hz - rimW * 0.5f}, {hx, y, hz - rimW * 0.5f}, rimW, true);
  // These two edges stop a rim's width short at both ends, because the first two already cover the
  // corners; overlapping blocks would flicker.
  edge({-hx + rimW * 0.5f, y, -hz + rimW}, {-hx + rimW * 0.5f, y, hz - rimW}, rimW, false);
  edge({hx - rimW * 0.5f, y, -hz + rimW}, {hx - rimW * 0.5f, y, hz - rimW}, rimW, false);
  return b.Take();
}

Mesh Container(const Vector3& size, const Color& color) {
  MeshBuilder b("container");
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, trim = std::min(0.14f, std::min(size.x, size.z) * 0.1f);
  // The walls sit a little inside the box; ribs, corner posts and trims reach its faces.
  Put(b, Box({size.x - 0.08f, size.y, size.z - trim}, color), {0, size.y * 0.5f, 0});
  // A length of 6.06 gives ten ribs. They are spread between the end trims, so none runs into a
  // corner post.
  const int ribs = std::max(2, int(size.z / 0.6f));
  for (int i = 0; i < ribs; ++i) {
    const float z = -hz + trim + (size.z - 2 * trim) * (i + 0.5f) / ribs;
    for (float side : {-1.f, 1.f})
      Put(b, Box({0.04f, size.y * 0.9f, 0.14f}, Shade(color, 0.78f)), {side * (hx - 0.02f), size.y * 0.5f, z});
  }
  const Color frame = Shade(color, 0.6f);
  // Each end gets a top bar, a bottom bar and two corner posts, whose outer faces lie on the
  // container's full size.
  for (float end : {-1.f, 1.f}) {
    Put(b, Box({size.x, trim, trim}, frame), {0, size.y - trim * 0.5f, end * (hz - trim * 0.5f)});
    Put(b, Box({size.x, trim, trim}, frame), {0, trim * 0.5f, end * (hz - trim * 0.5f)});
    for (float side : {-1.f, 1.f})
      Put(b, Box({trim, size.y, trim}, frame), {side * (hx - trim * 0.5f), size.y * 0.5f, end * (hz - trim * 0.5f)});
  }
  // Door bars on the back.
  for (float x : {-0.15f, 0.15f})
    Put(b, Box({0.05f, size.y * 0.8f, 0.03f}, kSilver), {x * size.x, size.y * 0.5f, -hz + trim * 0.5f - 0.015f});
  return b.Take();
}

// The base plate fills the lowest 0.06 of the height, and the tapered body goes from there to the
// tip.
Mesh TrafficCone(float height, const Color& color) {
  MeshBuilder b("cone");
  const float h = height;
  Put(b, Box({h * 0.6f, h * 0.06f, h * 0.6f}, Shade(color, 0.75f)), {0, h * 0.03f, 0});
  Put(b, Cylinder({h * 0.42f, h * 0.94f, h * 0.42f}, 10, color, kWhite, kWhite, 0.18f), {0, h * 0.53f, 0});
  // The white band covers 0.47 to 0.63 of the height and tapers to 0.7 of its lower width, to
  // follow the cone's slope.
  Put(b, Cylinder({h * 0.3f, h * 0.16f, h * 0.3f}, 10, kWhite, kWhite, kWhite, 0.7f), {0, h * 0.55f, 0});
  return b.Take();
}

}  // namespace cr::models
