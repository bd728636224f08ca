/*
 * Builds terrain meshes from small parameter sets and checks them against the height function that
 * shaped them. Vertices are sorted by normal and height, so the sloping top can be judged apart
 * from the walls and floor. Refused parameters must give an empty mesh and an exact message, and
 * the hill noise is sampled for repeatability and range.
 */
#include "engine/render/procedural/terrain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::procedural::TerrainParams;

TEST(Terrain, TheTopFollowsTheHeightFunctionAndTheBlockIsClosed) {
  TerrainParams params;
  params.size = {40, 20};
  params.cellsX = 8;
  params.cellsZ = 4;
  params.height = [](float x, float z) { return 0.1f * x + 0.05f * z * z; };
  std::string error;
  cr::Mesh m = cr::procedural::Terrain(params, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Join(MeshProblems(m)), "");
  EXPECT_GE(m.TriangleCount(), 8u * 4u * 2u);
  int top = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const auto& p = m.positions[i];
    // Walls and the underside fail the normal test and floor vertices the height test, which
    // leaves the top surface.
    if (m.normals[i].y <= 0.3f || p.y <= m.BoundsMin().y + 1e-4f) continue;
    ++top;
    EXPECT_NEAR(p.y, params.height(p.x, p.z), 1e-4f);
    EXPECT_NEAR(m.uvs[i].x, p.x / 40 + 0.5f, 1e-5f);
  }
  // 8 x 4 cells of two triangles with three unshared vertices give 192, so the filter above can't
  // pass by matching too little.
  EXPECT_EQ(top, 8 * 4 * 2 * 3);
  EXPECT_FLOAT_EQ(m.BoundsMin().x, -20.f);
  EXPECT_FLOAT_EQ(m.BoundsMax().z, 10.f);
  // The floor lies the base depth under the lowest point.
  EXPECT_NEAR(m.BoundsMin().y, params.height(-20, 0) - params.baseDepth, 1e-4f);
}

TEST(Terrain, HighGroundTakesTheHighColourAndSteepFacesTheRock) {
  TerrainParams params;
  params.size = {10, 10};
  params.cellsX = params.cellsZ = 10;
  params.height = [](float x, float) { return x < 0 ? 0.f : x * 3; };  // flat on the left, a cliff on the right
  std::string error;
  cr::Mesh m = cr::procedural::Terrain(params, error);
  ASSERT_EQ(error, "");
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (m.normals[i].y < 0.1f) continue;
    // Stopping at x = -1, one cell short of the bend at x = 0, keeps to ground that is surely
    // flat.
    if (m.normals[i].y > 0.99f && m.positions[i].x < -1) {
      EXPECT_EQ(m.colors[i], params.low);
    }
    // A rise of 3 per metre gives a normal y of 1/sqrt(10), about 0.32, well under this limit.
    if (m.normals[i].y < 0.7f) {
      EXPECT_EQ(m.colors[i], params.rock);
    }
  }
}

TEST(Terrain, RefusesWhatCannotMakeAGrid) {
  const struct {
    TerrainParams params;
    const char* error;
  } cases[] = {
      {{.size = {0, 10}}, "terrain size must be above 0"},
      {{.cellsX = 0}, "terrain cells must be 1 to 512 per side"},
      {{.cellsZ = 600}, "terrain cells must be 1 to 512 per side"},
      {{.height = [](float, float) { return NAN; }}, "terrain height is not a finite number"},
      {{.baseDepth = -1}, "terrain base depth must not be negative"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(cr::procedural::Terrain(c.params, error).indices.empty());
    EXPECT_EQ(error, c.error);
  }
}

TEST(Terrain, HillNoiseIsRepeatableAndBounded) {
  for (float x = -300; x < 300; x += 37.3f)
    for (float z = -300; z < 300; z += 41.1f) {
      const float h = cr::procedural::HillNoise(x, z, 7);
      EXPECT_EQ(h, cr::procedural::HillNoise(x, z, 7));
      EXPECT_GE(h, -1.f);
      EXPECT_LE(h, 1.f);
    }
  EXPECT_NE(cr::procedural::HillNoise(10, 10, 1), cr::procedural::HillNoise(10, 10, 2));
}

}  // namespace
}  // namespace crtest
