// A static mesh's shape hands a box query the triangles Bullet's own tree would, in the tree's order, down to
// the vertices' bits: contacts, and so races, must not change whichever of the two answers.
#include "engine/physics/grid_mesh_shape.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "tests/engine/physics/land_and_road.h"

namespace crtest {
namespace {

struct Seen {
  int part, index;
  float v[9];
  bool operator==(const Seen& o) const {
    if (part != o.part || index != o.index) return false;
    for (int i = 0; i < 9; ++i)
      if (std::memcmp(&v[i], &o.v[i], sizeof(float)) != 0) return false;
    return true;
  }
};

struct Recorder : btTriangleCallback {
  void processTriangle(btVector3* t, int part, int index) override {
    Seen s{part, index, {}};
    for (int j = 0; j < 3; ++j)
      for (int a = 0; a < 3; ++a) s.v[3 * j + a] = t[j][a];
    seen.push_back(s);
  }
  std::vector<Seen> seen;
};

TEST(GridMeshShapeTest, ABoxQueryMeetsTheTreesTrianglesInTheTreesOrder) {
  LandAndRoad f;
  ASSERT_TRUE(f.grid->gridded());
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0, 1);
  const struct {
    const char* what;
    float size;    // the box's largest side, metres
    float margin;  // how far past the mesh the boxes may reach
  } kinds[] = {
      {"car-sized", 5, 0},
      {"a hull's thin slab", 0.3f, 0},
      {"over a few cells", 20, 0},
      {"over many cells (the tree's own walk)", 300, 0},
      {"partly or wholly off the mesh", 8, 60},
  };
  for (const auto& k : kinds) {
    size_t met = 0;
    for (int i = 0; i < 400; ++i) {
      const float x = -k.margin + (600 + 2 * k.margin) * unit(rng), z = -k.margin + (600 + 2 * k.margin) * unit(rng);
      const float ground = 4 * std::sin(x * 0.03f) * std::cos(z * 0.02f);  // near the land, or the road above it
      const btVector3 centre(x, ground - 1 + 7 * unit(rng), z);
      const btVector3 half(k.size * (0.2f + 0.8f * unit(rng)) / 2, k.size * 0.3f * unit(rng) / 2,
                           k.size * (0.2f + 0.8f * unit(rng)) / 2);
      Recorder byTree, byGrid;
      f.tree->processAllTriangles(&byTree, centre - half, centre + half);
      f.grid->processAllTriangles(&byGrid, centre - half, centre + half);
      ASSERT_EQ(byGrid.seen.size(), byTree.seen.size()) << k.what << ", box " << i;
      for (size_t s = 0; s < byTree.seen.size(); ++s)
        ASSERT_TRUE(byGrid.seen[s] == byTree.seen[s]) << k.what << ", box " << i << ", triangle " << s;
      met += byTree.seen.size();
    }
    if (k.margin == 0) {
      EXPECT_GT(met, 50u) << k.what << ": the boxes met the mesh";
    }
  }
  // A box on a shared corner of the land, and one exactly on a road vertex.
  for (const btVector3& at : {btVector3(300, 0, 300),
                              btVector3(f.positions[3 * 3721], f.positions[3 * 3721 + 1], f.positions[3 * 3721 + 2])}) {
    Recorder byTree, byGrid;
    f.tree->processAllTriangles(&byTree, at - btVector3(0.01f, 1, 0.01f), at + btVector3(0.01f, 1, 0.01f));
    f.grid->processAllTriangles(&byGrid, at - btVector3(0.01f, 1, 0.01f), at + btVector3(0.01f, 1, 0.01f));
    EXPECT_FALSE(byTree.seen.empty());
    EXPECT_TRUE(byGrid.seen == byTree.seen);
  }
}

// The hull's shortcut asks whether any triangle comes near a box at all: it must say yes whenever a triangle's
// own box meets it (else a contact is lost) and no when none does (else nothing is saved).
TEST(GridMeshShapeTest, SaysWhetherAnyTrianglesBoxMeetsABox) {
  LandAndRoad f;
  ASSERT_TRUE(f.grid->gridded());
  auto bruteForce = [&](const btVector3& lo, const btVector3& hi) {
    for (size_t t = 0; t + 2 < f.indices.size(); t += 3) {
      bool apart = false;
      for (int a = 0; a < 3 && !apart; ++a) {
        float tlo = 1e30f, thi = -1e30f;
        for (int j = 0; j < 3; ++j) {
          const float v = f.positions[3 * static_cast<size_t>(f.indices[t + j]) + a];
          tlo = std::min(tlo, v), thi = std::max(thi, v);
        }
        apart = tlo > hi[a] || thi < lo[a];
      }
      if (!apart) return true;
    }
    return false;
  };
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> unit(0, 1);
  const struct {
    const char* what;
    float size, lift;  // the box's largest side; how far above the land it may float
  } kinds[] = {
      {"car-sized, touching or just above", 5, 3},
      {"a thin slab skimming the land", 0.3f, 0.6f},
      {"over a few cells", 20, 8},
  };
  for (const auto& k : kinds) {
    int near = 0, clear = 0;
    for (int i = 0; i < 600; ++i) {
      const float x = 600 * unit(rng), z = 600 * unit(rng);
      const float ground = 4 * std::sin(x * 0.03f) * std::cos(z * 0.02f);
      const btVector3 centre(x, ground + k.lift * unit(rng) + (i % 7 == 0 ? 5.f : 0.f), z);
      const btVector3 half(k.size * (0.2f + 0.8f * unit(rng)) / 2, k.size * 0.2f * unit(rng) / 2,
                           k.size * (0.2f + 0.8f * unit(rng)) / 2);
      const bool expected = bruteForce(centre - half, centre + half);
      ASSERT_EQ(f.grid->AnyTriangleMeets(centre - half, centre + half), expected) << k.what << ", box " << i;
      (expected ? near : clear) += 1;
    }
    EXPECT_GT(near, 30) << k.what;
    EXPECT_GT(clear, 30) << k.what;
  }
  // A box over more cells than the grid answers for, and one wholly beside the mesh (clamped onto its edge):
  // "maybe" is the safe answer for the first; the second meets nothing.
  EXPECT_TRUE(f.grid->AnyTriangleMeets(btVector3(0, 50, 0), btVector3(300, 60, 300)));
  EXPECT_FALSE(f.grid->AnyTriangleMeets(btVector3(700, 0, 700), btVector3(705, 2, 705)));
}

}  // namespace
}  // namespace crtest
