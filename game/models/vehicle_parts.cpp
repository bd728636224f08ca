#include "game/models/vehicle_parts.h"

#include <cmath>

#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"

namespace cr::models {

using namespace palette;

namespace {

// A face and its back, so the piece is a closed (if flat) solid; the back hides against the body.
void Plate(MeshBuilder& b, const std::vector<Vector3>& corners, const Color& color, const Vector3& outward) {
  b.Face(corners, color, outward);
  b.Face(corners, color, -outward);
}

// Two directions across a face that looks along `outward`.
void Across(const Vector3& outward, Vector3& u, Vector3& v) {
  const Vector3 n = glm::normalize(outward);
  const Vector3 helper = std::abs(n.y) < 0.9f ? Vec3::up : Vec3::forward;
  u = glm::normalize(glm::cross(helper, n));
  v = glm::normalize(glm::cross(n, u));
}

}  // namespace

Mesh RoundWheel(float radius, float width, const Color& rim, const Color& spoke, const Color& hub,
                const Color& tread) {
  const float r = radius, h = width * 0.5f;
  // From the hub on one face, over the rim and round the tyre, to the hub on the other face.
  const std::vector<Vector2> profile = {{0, -h * 0.92f},         {r * 0.2f, -h * 0.92f}, {r * 0.3f, -h * 0.72f},
                                        {r * 0.62f, -h * 0.78f}, {r * 0.7f, -h},         {r * 0.9f, -h},
                                        {r, -h * 0.5f},          {r, h * 0.5f},          {r * 0.9f, h},
                                        {r * 0.7f, h},           {r * 0.62f, h * 0.78f}, {r * 0.3f, h * 0.72f},
                                        {r * 0.2f, h * 0.92f},   {0, h * 0.92f}};
  const std::vector<Color> even = {hub, rim, rim, rim, kTyre, kTyre, tread, kTyre, kTyre, rim, rim, rim, hub};
  const std::vector<Color> odd = {hub, spoke, spoke, rim, kTyre, kTyre, kTyre, kTyre, kTyre, rim, spoke, spoke, hub};
  Mesh m = procedural::Lathe(profile, 12, even, odd);
  m.name = "wheel";
  return m;
}

void Decal(MeshBuilder& b, const Vector3& at, const Vector3& outward, const Vector2& size, const Color& color) {
  Vector3 u, v;
  Across(outward, u, v);
  const Vector3 c = at + glm::normalize(outward) * 0.004f;
  const Vector3 du = u * (size.x * 0.5f), dv = v * (size.y * 0.5f);
  Plate(b, {c - du - dv, c + du - dv, c + du + dv, c - du + dv}, color, outward);
}

void Roundel(MeshBuilder& b, const Vector3& at, const Vector3& outward, float radius, int sides, const Color& color) {
  Vector3 u, v;
  Across(outward, u, v);
  const Vector3 c = at + glm::normalize(outward) * 0.004f;
  std::vector<Vector3> corners;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.f * Mathf::PI * float(i) / float(sides);
    corners.push_back(c + (u * std::cos(a) + v * std::sin(a)) * radius);
  }
  Plate(b, corners, color, outward);
}

void Stripe(MeshBuilder& b, const Vector3& a, const Vector3& c, const Vector3& outward, float width,
            const Color& color) {
  const Vector3 n = glm::normalize(outward);
  const Vector3 along = c - a;
  if (glm::length(along) <= 0) return;
  const Vector3 side = glm::normalize(glm::cross(n, along)) * (width * 0.5f);
  const Vector3 lift = n * 0.004f;
  Plate(b, {a - side + lift, c - side + lift, c + side + lift, a + side + lift}, color, outward);
}

namespace {

// The crossing of the outline with the line where coordinate `axis` (0 z, 1 y) equals `value` that is best by
// `better` on the other coordinate.
template <class Better>
ProfileHit Cross(const std::vector<Vector2>& p, int axis, float value, Better better) {
  ProfileHit hit;
  bool found = false;
  Vector2 centre(0);
  for (const Vector2& q : p) centre += q / float(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], c = p[(i + 1) % p.size()];
    const float lo = std::min(a[axis], c[axis]), hi = std::max(a[axis], c[axis]);
    if (value < lo || value > hi || hi - lo <= 1e-6f) continue;
    const float t = (value - a[axis]) / (c[axis] - a[axis]);
    const float other = a[1 - axis] + (c[1 - axis] - a[1 - axis]) * t;
    if (found && !better(other, hit.at)) continue;
    found = true;
    hit.at = other;
    Vector2 n(-(c - a).y, (c - a).x);  // either side; turned away from the middle below
    if (glm::dot(n, (a + c) * 0.5f - centre) < 0) n = -n;
    n = glm::normalize(n);
    hit.normal = Vector3(0, n.y, n.x);
  }
  return hit;
}

}  // namespace

ProfileHit TopAt(const std::vector<Vector2>& profile, float z) {
  return Cross(profile, 0, z, [](float a, float b) { return a > b; });
}
ProfileHit FrontAt(const std::vector<Vector2>& profile, float y) {
  return Cross(profile, 1, y, [](float a, float b) { return a > b; });
}
ProfileHit BackAt(const std::vector<Vector2>& profile, float y) {
  return Cross(profile, 1, y, [](float a, float b) { return a < b; });
}

}  // namespace cr::models
