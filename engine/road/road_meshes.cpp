/*
 * Turns the centre line's samples into the circuit's drawn and collision meshes. Each builder
 * walks the samples in order and joins the last one back to the first, so the road and walls close
 * into a loop. The drawn meshes go through Quad, which gives each strip its own vertices so
 * colours stay sharp, while the colliders share vertices between sections to stay light.
 * BarrierOffset ties them together: the walls' inner faces stand exactly where the verges end, so
 * a change to it moves surface, walls and colliders alike.
 */
#include "engine/road/road_meshes.h"

#include <cmath>

namespace cr::road {

namespace {

constexpr float kKerb = 1.0f;                // kerb width inside the road's edge
constexpr float kEdgeLine = 0.3f;            // white edge line on the straights
constexpr float kCentreLine = 0.14f;         // half the centre line's width
constexpr float kStripe = 3.f;               // kerb stripe and centre dash length
constexpr float kKerbCurvature = 1.f / 160;  // curves tighter than this get kerbs
constexpr float kColliderExtra = 1.2f;       // the barrier collider stands this much above the drawn wall
constexpr float kFooting = 0.8f;             // walls reach below the road surface

// Drops the banking, so walls keep a level thickness and upright faces on a tilted road. The
// section's right must not be vertical, since a zero vector cannot be normalized.
Vector3 FlatRight(const RoadSample& s) {
  Vector3 r{s.right.x, 0, s.right.z};
  return glm::normalize(r);
}

// The 4 corners of one quad with its own colour, normals per corner.
void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& na,
          const Vector3& nd, const Color& color) {
  // Taken before the corners are pushed, so the indices point at this quad's own four vertices.
  // Corners a and b get the normal na, c and d get nd.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {na, na, nd, nd});
  m.colors.insert(m.colors.end(), {color, color, color, color});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Whether the section lies in a curve that earns kerbs: its own bend or one within 12 m.
std::vector<bool> KerbSections(const CentreLine& line) {
  const size_t n = line.samples.size();
  // With a 3 m step this is 4 sections either way; a step longer than 12 m would give 0 and is
  // raised to 1.
  const int reach = std::max(1, static_cast<int>(12 / line.step));
  std::vector<bool> kerb(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (std::fabs(line.samples[i].curvature) < kKerbCurvature) continue;
    // Adding n twice keeps the index from going negative across the start: with n = 100, i = 0 and
    // k = -4 the sum is 196, which lands on section 96.
    for (int k = -reach; k <= reach; ++k) kerb[(i + n + static_cast<size_t>(k + static_cast<int>(n))) % n] = true;
  }
  return kerb;
}

}  // namespace

float SurfaceHeight(const RoadSample& s, float across) {
  // The slope is rise per metre in plan, not along the tilted surface: right (0.8, 0.6, 0) rises
  // 0.75 a metre, so 4 m across adds 3 m. A nearly vertical right has no usable slope and gives
  // the centre's height.
  const float flat = std::hypot(s.right.x, s.right.z);
  return s.position.y + across * (flat > 1e-4f ? s.right.y / flat : 0.f);
}

Mesh RoadSurface(const CircuitData& data, const CentreLine& line) {
  Mesh m;
  m.name = "road";
  const auto& s = line.samples;
  const size_t n = s.size();
  const auto kerbs = KerbSections(line);
  const CircuitColors& c = data.colors;
  m.positions.reserve(n * 10 * 4);
  for (size_t i = 0; i < n; ++i) {
    const RoadSample& a = s[i];
    const RoadSample& b = s[(i + 1) % n];
    // The section's middle picks the colour for its whole length, so stripes change only at
    // section ends. A middle at 4.5 m falls in stripe 1, which is odd and takes the alternate
    // colour.
    const float mid = a.distance + line.step * 0.5f;
    const bool alt = static_cast<int>(std::floor(mid / kStripe)) % 2 == 1;
    // The quads span two samples, so both must be marked for the section to be drawn as kerb.
    const bool kerb = kerbs[i] && kerbs[(i + 1) % n];
    // Cuts across the section as (fraction of half width from the edge, in metres) from left to right.
    auto cuts = [&](const RoadSample& r) {
      // For a 10 m road with a 2 m verge the cuts are -7, -5, -4.7, -4, -0.14, 0.14, 4, 4.7, 5 and
      // 7. They ascend only while half the width exceeds 1.14 m.
      const float h = r.width * 0.5f, v = data.verge;
      return std::vector<float>{-h - v,      -h,        -h + kEdgeLine, -h + kKerb, -kCentreLine,
                                kCentreLine, h - kKerb, h - kEdgeLine,  h,          h + v};
    };
    const auto ca = cuts(a), cb = cuts(b);
    // Colours of the 9 strips between the 10 cuts.
    const Color kerbColor = alt ? c.kerbAlt : c.kerb;
    const Color edge = kerb ? kerbColor : c.line;
    const Color inner = kerb ? kerbColor : c.road;
    const Color centre = alt ? c.road : c.line;
    const Color strips[9] = {c.verge, edge, inner, c.road, centre, c.road, inner, edge, c.verge};
    for (size_t k = 0; k + 1 < ca.size(); ++k) {
      // Without a verge the outermost strips would have no width.
      if (data.verge <= 0 && (k == 0 || k == 8)) continue;
      Quad(m, a.Across(ca[k]), a.Across(ca[k + 1]), b.Across(cb[k + 1]), b.Across(cb[k]), a.up, b.up, strips[k]);
    }
  }
  return m;
}

Mesh RoadCollider(const CircuitData& data, const CentreLine& line) {
  Mesh m;
  m.name = "road collider";
  const auto& s = line.samples;
  const size_t n = s.size();
  for (const RoadSample& r : s) {
    const float edge = BarrierOffset(data, r) + data.barrierThickness * 0.5f;  // under the wall's foot too
    m.positions.push_back(r.Across(-edge));
    m.positions.push_back(r.Across(edge));
    m.normals.insert(m.normals.end(), {r.up, r.up});
  }
  for (uint32_t i = 0; i < n; ++i) {
    // Sample i owns vertices 2i (left) and 2i + 1 (right), in the order they were pushed above.
    const uint32_t a = 2 * i, b = 2 * static_cast<uint32_t>((i + 1) % n);
    m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  return m;
}

Mesh Barriers(const CircuitData& data, const CentreLine& line) {
  Mesh m;
  m.name = "barriers";
  const auto& s = line.samples;
  const size_t n = s.size();
  const float h = data.barrierHeight, t = data.barrierThickness;
  const Color& c1 = data.colors.barrier;
  const Color& c2 = data.colors.barrierAlt;
  for (int side : {-1, 1}) {
    for (size_t i = 0; i < n; ++i) {
      const RoadSample& a = s[i];
      const RoadSample& b = s[(i + 1) % n];
      const bool alt = static_cast<int>(std::floor((a.distance + line.step * 0.5f) / 4.f)) % 2 == 1;
      const float oa = side * BarrierOffset(data, a), ob = side * BarrierOffset(data, b);
      // The side's sign makes both vectors point away from the road, so their negatives face the
      // driver on either side.
      const Vector3 ra = FlatRight(a) * static_cast<float>(side), rb = FlatRight(b) * static_cast<float>(side);
      const Vector3 footA = a.Across(oa) - Vec3::up * kFooting, footB = b.Across(ob) - Vec3::up * kFooting;
      const Vector3 topA = a.Across(oa) + Vec3::up * h, topB = b.Across(ob) + Vec3::up * h;
      const Vector3 outA = topA + ra * t, outB = topB + rb * t;
      // Measured from the wall's top, so the back face ends 4 m below the road's edge whatever the
      // wall's height, deeper than the inner face's footing.
      const Vector3 deepA = outA - Vec3::up * (h + 4), deepB = outB - Vec3::up * (h + 4);
      Quad(m, footA, topA, topB, footB, -ra, -rb, alt ? c2 : c1);
      Quad(m, topA, outA, outB, topB, Vec3::up, Vec3::up, c2);
      Quad(m, outA, deepA, deepB, outB, ra, rb, alt ? c2 : c1);
    }
  }
  return m;
}

Mesh BarrierCollider(const CircuitData& data, const CentreLine& line) {
  Mesh m;
  m.name = "barrier collider";
  const auto& s = line.samples;
  const uint32_t n = static_cast<uint32_t>(s.size());
  const float h = data.barrierHeight + kColliderExtra, t = data.barrierThickness;
  for (int side : {-1, 1}) {
    // The second side's vertices follow the first side's 3n, so its indices must start from there.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const RoadSample& r : s) {
      const float o = side * BarrierOffset(data, r);
      const Vector3 out = FlatRight(r) * (side * t);
      m.positions.push_back(r.Across(o) - Vec3::up * kFooting);
      m.positions.push_back(r.Across(o) + Vec3::up * h);
      m.positions.push_back(r.Across(o) + Vec3::up * h + out);
      m.normals.insert(m.normals.end(), {-out, -out, Vec3::up});
    }
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t a = base + 3 * i, b = base + 3 * ((i + 1) % n);
      m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});              // inner face
      m.indices.insert(m.indices.end(), {a + 1, a + 2, b + 2, a + 1, b + 2, b + 1});  // top
    }
  }
  return m;
}

}  // namespace cr::road
