/*
 * Builds ribbons along two simple centre lines, a straight one on +z and a circle around the
 * origin, so that expected edges, heights and texture coordinates follow from plain arithmetic.
 * Most tests change one parameter, build the mesh, run the shared mesh checks and then measure the
 * corners of the upward faces. Banking and widths are also read from RibbonFrames, which can be
 * indexed by centre point.
 */
#include "engine/render/procedural/ribbon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::Vector3;
using cr::procedural::RibbonParams;

// Spaces the points evenly from z = 0 to z = length; the defaults give 0, 10, 20, 30 and 40. Needs
// at least 2 points, as it divides by points - 1. Width 8 puts the edges at x = -4 and 4.
RibbonParams Straight(float length = 40, int points = 5) {
  RibbonParams params;
  for (int i = 0; i < points; ++i) params.centre.push_back({0, 0, length * i / (points - 1)});
  params.width = 8;
  return params;
}

// The first point is not repeated at the end: 24 points step by 15 degrees and stop at 345, and
// `closed` supplies the last segment.
RibbonParams Loop(int points = 24, float radius = 50) {
  RibbonParams params;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * cr::Mathf::PI * i / points;
    params.centre.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
  }
  params.closed = true;
  return params;
}

// The top faces are the ones looking up.
std::vector<Vector3> TopCorners(const cr::Mesh& m) {
  // 0.5 is the cosine of 60 degrees, so a surface banked by 30 (normal y about 0.87) still counts,
  // while walls and underside do not.
  std::vector<Vector3> top;
  for (size_t i = 0; i < m.positions.size(); ++i)
    if (m.normals[i].y > 0.5f) top.push_back(m.positions[i]);
  return top;
}

TEST(Ribbon, AStraightStripIsAsWideAsAskedAndClosed) {
  std::string error;
  cr::Mesh m = cr::procedural::Ribbon(Straight(), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Join(MeshProblems(m)), "");
  // Starting values far outside the strip make the test fail if no top corner is found.
  float lo = 1e9f, hi = -1e9f;
  for (const auto& p : TopCorners(m)) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    EXPECT_FLOAT_EQ(p.y, 0.f);
  }
  EXPECT_FLOAT_EQ(lo, -4.f);
  EXPECT_FLOAT_EQ(hi, 4.f);
  EXPECT_FLOAT_EQ(m.BoundsMin().y, -0.5f);  // the default thickness under the surface
  EXPECT_FLOAT_EQ(m.BoundsMin().z, 0.f);
  EXPECT_FLOAT_EQ(m.BoundsMax().z, 40.f);
}

TEST(Ribbon, AClosedLoopJoinsItsEndAndAnOpenStripIsCapped) {
  std::string error;
  cr::Mesh loop = cr::procedural::Ribbon(Loop(), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Join(MeshProblems(loop)), "");  // closed without caps: the last segment runs into the first
  // The open strip's ends are faces looking back along -z and ahead along +z.
  cr::Mesh open = cr::procedural::Ribbon(Straight(), error);
  int back = 0, ahead = 0;
  for (const auto& n : open.normals) back += n.z<-0.99f, ahead += n.z> 0.99f;
  EXPECT_GT(back, 0);
  EXPECT_GT(ahead, 0);
  int along = 0;
  for (size_t i = 0; i < loop.normals.size(); ++i) {
    // No face of the loop looks along the line at its own place.
    const cr::Vector3 radial = glm::normalize(cr::Vector3(loop.positions[i].x, 0, loop.positions[i].z));
    // The radial turned a quarter in the ground plane: at (50, 0, 0) it is (0, 0, 1). A cap left
    // at the seam would have its normal along this line, either way, hence the absolute value
    // below.
    const cr::Vector3 tangent(-radial.z, 0, radial.x);
    along += std::abs(glm::dot(loop.normals[i], tangent)) > 0.99f;
  }
  EXPECT_EQ(along, 0);
}

TEST(Ribbon, BankingLowersTheRightEdgeByTheAngle) {
  RibbonParams params = Straight();
  // A single angle applies to the whole strip.
  params.bankDegrees = {10};
  std::string error;
  cr::Mesh m = cr::procedural::Ribbon(params, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Join(MeshProblems(m)), "");
  float leftY = 0, rightY = 0;
  for (const auto& p : TopCorners(m)) {
    // Tilting pulls the edges inward to 4 * cos(10°), about 3.94, so the 3.9 limit still catches
    // them; a much steeper bank would need a lower limit.
    if (p.x < -3.9f) leftY = p.y;
    if (p.x > 3.9f) rightY = p.y;
  }
  // 8 * sin(10°) is about 1.39. The strip turns about its centre line, so the left edge rises by
  // half of that, about 0.69, and the right edge sinks as much.
  const float drop = 8 * std::sin(10 * cr::Mathf::Deg2Rad);
  EXPECT_NEAR(leftY - rightY, drop, 1e-3f);
  EXPECT_NEAR(leftY, drop / 2, 1e-3f);
  // One angle per point: the strip twists from flat to banked.
  params.bankDegrees = {0, 0, 0, 0, 30};
  const auto frames = cr::procedural::RibbonFrames(params);
  EXPECT_NEAR(frames[0].right.y, 0.f, 1e-6f);
  // `right` points to the +x side, so a positive bank gives it a negative y: -0.5 at 30 degrees.
  EXPECT_NEAR(frames[4].right.y, -std::sin(30 * cr::Mathf::Deg2Rad), 1e-5f);
  EXPECT_EQ(Join(MeshProblems(cr::procedural::Ribbon(params, error))), "");
}

TEST(Ribbon, FollowsItsCentreLineWithWidthsPerPoint) {
  RibbonParams params = Loop(12, 30);
  params.widths = std::vector<float>(12, 6.f);
  // One wide point among narrow ones; half of 14 is the 7 allowed below.
  params.widths[3] = 14;
  std::string error;
  cr::Mesh m = cr::procedural::Ribbon(params, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Join(MeshProblems(m)), "");
  // Every top corner lies within half a width of the circle the points sit on.
  for (const auto& p : TopCorners(m)) EXPECT_LE(std::abs(std::hypot(p.x, p.z) - 30.f), 7.f + 1e-3f);
  const auto frames = cr::procedural::RibbonFrames(params);
  EXPECT_FLOAT_EQ(frames[3].width, 14.f);
  EXPECT_FLOAT_EQ(frames[4].width, 6.f);
}

TEST(Ribbon, TextureRunsAcrossFromZeroToOneAndAlongWithDistance) {
  std::string error;
  RibbonParams params = Straight(40, 5);
  cr::Mesh m = cr::procedural::Ribbon(params, error);
  // Stops here on a size mismatch, since the loop reads uvs by position index.
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (m.normals[i].y < 0.5f) continue;
    // Across, x = -4 gives 0 and x = 4 gives 1. Along, the texture repeats every 8 units, so the
    // 40 unit strip ends at 5.
    EXPECT_NEAR(m.uvs[i].x, (m.positions[i].x + 4) / 8, 1e-4f);
    EXPECT_NEAR(m.uvs[i].y, m.positions[i].z / 8, 1e-4f);
  }
}

TEST(Ribbon, KerbsAlternateAlongTheEdges) {
  RibbonParams params = Straight(40, 21);  // 2 m segments, 2 m stripes
  std::string error;
  cr::Mesh m = cr::procedural::Ribbon(params, error);
  int red = 0, white = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // Keeps only top corners on the left edge, so the kerb on the other side cannot hide a missing
    // stripe here.
    if (m.normals[i].y < 0.5f || m.positions[i].x > -3.9f) continue;
    if (m.colors[i] == params.kerb) ++red;
    if (m.colors[i] == params.kerbAlt) ++white;
  }
  EXPECT_GT(red, 0);
  // Twenty stripes make ten of each colour; the comparison leaves a slack of 4 corners.
  EXPECT_NEAR(red, white, 4);
}

TEST(Ribbon, AThinSurfaceOnlyIsAllowedButNotClosed) {
  RibbonParams params = Straight();
  params.thickness = 0;
  std::string error;
  cr::Mesh m = cr::procedural::Ribbon(params, error);
  ASSERT_EQ(error, "");
  // Turning `closed` off skips the edge and volume checks, which a single sheet cannot pass;
  // winding, normals and colours are still checked.
  EXPECT_EQ(Join(MeshProblems(m, {.closed = false})), "");
  // Every normal looking up shows that no underside or side walls were built.
  for (const auto& n : m.normals) EXPECT_GT(n.y, 0.99f);
}

}  // namespace
}  // namespace crtest
