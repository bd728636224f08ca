/*
 * Turns a centre line into a banked road mesh. RibbonFrames gives each point a direction, a right
 * and an up vector, a width and a running distance. Ribbon checks the parameters, takes those
 * frames and joins each neighbouring pair with strips across the top, then adds the underside, the
 * sides and, on an open line, end caps. Failures set error and return an empty mesh before any
 * face is made. Neighbouring segments read the same frame, so their edges meet.
 */
#include "engine/render/procedural/ribbon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/procedural/mesh_builder.h"

namespace cr::procedural {

namespace {

// A list shorter than the line repeats its last value: {0, 10} over four points gives 0, 10, 10,
// 10.
float PerPoint(const std::vector<float>& values, size_t i, float fallback) {
  if (values.empty()) return fallback;
  if (values.size() == 1) return values[0];
  return i < values.size() ? values[i] : values.back();
}

}  // namespace

std::vector<RibbonFrame> RibbonFrames(const RibbonParams& params) {
  const auto& p = params.centre;
  const size_t n = p.size();
  std::vector<RibbonFrame> frames(n);
  float distance = 0;
  for (size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, which averages the bend. An open end
    // uses itself for the missing neighbour, leaving a one-sided difference.
    const Vector3 prev = i > 0 ? p[i - 1] : (params.closed ? p[n - 1] : p[i]);
    const Vector3 next = i + 1 < n ? p[i + 1] : (params.closed ? p[0] : p[i]);
    Vector3 forward = next - prev;
    forward = glm::length(forward) > 0 ? glm::normalize(forward) : Vec3::forward;
    // Roads never run straight up; fall back to z if one does.
    Vector3 right = glm::cross(Vec3::up, forward);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3::right;
    const float bank = PerPoint(params.bankDegrees, i, 0.f);
    // The minus sign makes a positive bank lower the right edge: heading along +z, 90 degrees
    // turns right from +x to -y.
    const Quaternion roll = glm::angleAxis(-bank * Mathf::Deg2Rad, forward);
    right = roll * right;
    const Vector3 up = glm::normalize(glm::cross(forward, right));
    // The closing stretch of a loop is not counted here; Ribbon adds it to get the total.
    if (i > 0) distance += glm::length(p[i] - p[i - 1]);
    const float width = params.widths.size() == n ? params.widths[i] : params.width;
    frames[i] = {p[i], forward, right, up, width, distance};
  }
  return frames;
}

Mesh Ribbon(const RibbonParams& params, std::string& error) {
  const auto& p = params.centre;
  const size_t n = p.size();
  if (n < (params.closed ? 3u : 2u)) {
    error = params.closed ? "a closed ribbon needs at least 3 points" : "a ribbon needs at least 2 points";
    return Mesh{};
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    if ((j != 0 || params.closed) && glm::length(p[j] - p[i]) < 1e-4f) {
      error = "ribbon points " + std::to_string(i) + " and " + std::to_string(j) + " are the same";
      return Mesh{};
    }
  }
  const auto frames = RibbonFrames(params);
  // Written as a negation so that a NaN width fails too.
  for (const auto& f : frames)
    if (!(f.width > 0)) {
      error = "ribbon width must be above 0";
      return Mesh{};
    }
  if (params.thickness < 0) {
    error = "ribbon thickness must not be negative";
    return Mesh{};
  }

  MeshBuilder b("ribbon");
  const size_t segments = params.closed ? n : n - 1;
  const float total = frames.back().distance + (params.closed ? glm::length(p[0] - p[n - 1]) : 0.f);
  // Across the top: kerb | road | centre line | road | kerb, as fractions of the width.
  const bool kerbs = params.kerbWidth > 0;
  const bool line = params.line.a > 0;
  // With width 10, kerbs of 0.6 and a line, the cuts are 0, 0.06, 0.485, 0.515, 0.94 and 1. The
  // limits of 0.2 and 0.05 keep them in ascending order on a narrow road. Their number does not
  // depend on the width, so the cuts of two frames pair up by index.
  auto cutsAt = [&](float width) {
    std::vector<float> c = {0};
    const float k = kerbs ? std::min(params.kerbWidth / width, 0.2f) : 0.f;
    const float l = line ? std::min(0.15f / width, 0.05f) : 0.f;
    if (kerbs) c.push_back(k);
    if (line) {
      c.push_back(0.5f - l);
      c.push_back(0.5f + l);
    }
    if (kerbs) c.push_back(1 - k);
    c.push_back(1);
    return c;
  };
  const float stripe = std::max(params.stripeLength, 0.01f);
  for (size_t s = 0; s < segments; ++s) {
    const RibbonFrame& f0 = frames[s];
    const RibbonFrame& f1 = frames[(s + 1) % n];
    // A loop's last segment ends at frame 0, whose distance is 0, so the total is used instead.
    const float d0 = f0.distance, d1 = s + 1 < n ? f1.distance : total;
    // One shade per segment, chosen at its midpoint: with 2 m stripes, a segment from 2 to 4 has
    // its midpoint at 3, and floor(1.5) = 1 is odd, so it is alternate.
    const bool alt = int(std::floor((d0 + d1) * 0.5f / stripe)) % 2 == 1;
    const auto c0 = cutsAt(f0.width), c1 = cutsAt(f1.width);
    auto edge = [](const RibbonFrame& f, float u) { return f.position + f.right * ((u - 0.5f) * f.width); };
    const Vector3 up = glm::normalize(f0.up + f1.up);
    for (size_t k = 0; k + 1 < c0.size(); ++k) {
      Color color = params.surface;
      const bool kerbStrip = kerbs && (k == 0 || k + 2 == c0.size());
      const bool lineStrip = line && k == (kerbs ? 2u : 1u);
      if (kerbStrip) color = alt ? params.kerbAlt : params.kerb;
      if (lineStrip && !alt) color = params.line;
      const Vector3 a = edge(f0, c0[k]), bb = edge(f0, c0[k + 1]), c = edge(f1, c1[k + 1]), d = edge(f1, c1[k]);
      b.Face({a, bb, c, d},
             {{c0[k], d0 / f0.width}, {c0[k + 1], d0 / f0.width}, {c1[k + 1], d1 / f0.width}, {c1[k], d1 / f0.width}},
             color, up);
    }
    if (params.thickness <= 0) continue;
    const Vector3 down0 = -f0.up * params.thickness, down1 = -f1.up * params.thickness;
    const Vector3 l0 = edge(f0, 0), r0 = edge(f0, 1), l1 = edge(f1, 0), r1 = edge(f1, 1);
    b.Face({l0 + down0, r0 + down0, r1 + down1, l1 + down1}, params.side, -up);
    b.Face({l0, l1, l1 + down1, l0 + down0}, params.side, -(f0.right + f1.right));
    b.Face({r0, r1, r1 + down1, r0 + down0}, params.side, f0.right + f1.right);
  }
  if (!params.closed && params.thickness > 0) {
    // The top's end edge is split where the strips meet; the cap uses the same points, so no edge is left open.
    auto cap = [&](const RibbonFrame& f, const Vector3& outward) {
      const auto cuts = cutsAt(f.width);
      const Vector3 down = -f.up * params.thickness;
      auto edge = [&](float u) { return f.position + f.right * ((u - 0.5f) * f.width); };
      const Vector3 lowLeft = edge(0) + down, lowRight = edge(1) + down;
      // A fan from the lower left corner: six cuts give five triangles here, and the one after the
      // loop fills in the lower right.
      for (size_t k = 0; k + 1 < cuts.size(); ++k)
        b.Triangle(lowLeft, edge(cuts[k]), edge(cuts[k + 1]), params.side, outward);
      b.Triangle(lowLeft, edge(1), lowRight, params.side, outward);
    };
    cap(frames.front(), -frames.front().forward);
    cap(frames.back(), frames.back().forward);
  }
  return b.Take();
}

}  // namespace cr::procedural
