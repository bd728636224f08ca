// The far stand-ins of big meshes: fewer triangles, no crack where a near chunk meets a far one nor at the
// land's rim, small things merged away while big faces keep their facing and colour, and land sunk so it stays
// under the road.
#include "engine/render/mesh_far_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "tests/engine/render/fixture_meshes.h"

namespace {

struct Built {
  std::vector<uint32_t> indices;
  std::vector<cr::MeshChunk> chunks;
  cr::Mesh merged;
  cr::Vector3 At(uint32_t v, const cr::Mesh& mesh) const {
    return v < mesh.positions.size() ? mesh.positions[v] : merged.positions[v - mesh.positions.size()];
  }
};

Built Build(const cr::Mesh& mesh, cr::FarDetail far) {
  Built b;
  b.indices = mesh.indices;
  b.chunks = cr::SplitIntoChunks(mesh, b.indices);
  cr::AddFarDetail(mesh, b.indices, b.chunks, far, b.merged);
  return b;
}

float Hills(float x, float z) { return 6 * std::sin(x * 0.031f) * std::cos(z * 0.023f); }

using Key = std::tuple<long, long, long>;
Key KeyOf(cr::Vector3 p) { return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)}; }

TEST(MeshFarDetail, LandKeepsAQuarterOrLessOfItsTrianglesAndNoCrackWhereNearMeetsFar) {
  const float size = 256;
  const cr::MeshPtr land = crtest::HeightFieldMesh(64, size, Hills, {0.4f, 0.7f, 0.3f, 1});
  const Built b = Build(*land, {16, true});
  ASSERT_GT(b.chunks.size(), 1u);
  for (const cr::MeshChunk& c : b.chunks) {
    EXPECT_GT(c.farIndexCount, 0u);
    EXPECT_LE(c.farIndexCount * 4, c.indexCount);
  }
  auto onRim = [&](cr::Vector3 p) {
    return std::abs(p.x) < 1e-3f || std::abs(p.z) < 1e-3f || std::abs(p.x - size) < 1e-3f ||
           std::abs(p.z - size) < 1e-3f;
  };
  // Each chunk far in turn, the rest near; then all far: every edge that only one triangle has is on the rim.
  for (size_t farOne = 0; farOne <= b.chunks.size(); ++farOne) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t c = 0; c < b.chunks.size(); ++c) {
      const bool far = c == farOne || farOne == b.chunks.size();
      const uint32_t first = far ? b.chunks[c].farFirstIndex : b.chunks[c].firstIndex;
      const uint32_t count = far ? b.chunks[c].farIndexCount : b.chunks[c].indexCount;
      for (uint32_t t = first; t < first + count; t += 3)
        for (int e = 0; e < 3; ++e) {
          Key p = KeyOf(b.At(b.indices[t + e], *land)), q = KeyOf(b.At(b.indices[t + (e + 1) % 3], *land));
          ++edges[std::minmax(p, q)];
        }
    }
    for (const auto& [edge, uses] : edges) {
      if (uses != 1) continue;
      const cr::Vector3 p(std::get<0>(edge.first), std::get<1>(edge.first), std::get<2>(edge.first));
      const cr::Vector3 q(std::get<0>(edge.second), std::get<1>(edge.second), std::get<2>(edge.second));
      EXPECT_TRUE(onRim(p / 1000.f) && onRim(q / 1000.f))
          << "open edge inside the land, far chunk " << farOne << ": (" << p.x / 1000 << ", " << p.z / 1000
          << ") to (" << q.x / 1000 << ", " << q.z / 1000 << ")";
    }
  }
}

TEST(MeshFarDetail, ThingsSmallerThanACellGoAndBigFacesKeepTheirFacingAndColour) {
  const cr::Color red{0.9f, 0.1f, 0.1f, 1}, green{0.1f, 0.8f, 0.2f, 1};
  cr::Mesh mesh;
  mesh.Append(*crtest::BoxMesh({6, 6, 6}, red));
  // Inside one 1.5 m cell of the grid that starts at the big box's corner.
  mesh.Append(*crtest::BoxMesh({0.5f, 0.5f, 0.5f}, green), glm::translate(cr::Matrix4(1), {10.75f, -2.25f, 0.75f}));
  const Built b = Build(mesh, {1.5f, false});
  ASSERT_EQ(b.chunks.size(), 1u);
  EXPECT_EQ(b.chunks[0].farIndexCount, 12u * 3);  // the big box's twelve triangles, none of the small one's
  for (uint32_t i = b.chunks[0].farFirstIndex; i < b.chunks[0].farFirstIndex + b.chunks[0].farIndexCount; ++i) {
    const uint32_t v = b.indices[i];
    ASSERT_GE(v, mesh.positions.size());
    const cr::Vector3 n = b.merged.normals[v - mesh.positions.size()];
    EXPECT_NEAR(std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)}), 1.f, 1e-5f) << "a face's normal is kept";
    EXPECT_NEAR(b.merged.colors[v - mesh.positions.size()].r, red.r, 1e-5f);
  }
}

TEST(MeshFarDetail, SunkLandStaysUnderTheRoadBesideIt) {
  // A flat road 14 m wide along z at x = 27, hills rising from its edges.
  auto valley = [](float x, float) { return 0.8f * std::max(std::abs(x - 27) - 7, 0.f); };
  const cr::MeshPtr land = crtest::HeightFieldMesh(27, 54, valley, {0.4f, 0.7f, 0.3f, 1});
  for (bool sinks : {true, false}) {
    const Built b = Build(*land, {18, sinks});
    float highest = -1e9f;
    for (size_t v = 0; v < b.merged.positions.size(); ++v) {
      const cr::Vector3 p = b.merged.positions[v];
      if (std::abs(p.x - 27) < 7) highest = std::max(highest, p.y);
    }
    if (sinks)
      EXPECT_LE(highest, 1e-4f);
    else
      EXPECT_GT(highest, 0.1f) << "merged to the mean, the hills would rise over the road";
  }
}

TEST(MeshFarDetail, NoCellMakesNoStandIn) {
  const cr::MeshPtr land = crtest::HeightFieldMesh(8, 32, Hills, {0.4f, 0.7f, 0.3f, 1});
  const Built b = Build(*land, {0, true});
  EXPECT_EQ(b.indices.size(), land->indices.size());
  EXPECT_TRUE(b.merged.positions.empty());
  for (const cr::MeshChunk& c : b.chunks) EXPECT_EQ(c.farIndexCount, 0u);
}

}  // namespace
