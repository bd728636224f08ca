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

// Bumpy land 600 m across with a long road ribbon laid over it in a curve: wide, thin triangles whose boxes
// cover far more than they do, and many triangles sharing edges and corners.
struct Fixture {
  Fixture() {
    const int n = 60;
    const float step = 10;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x)
        positions.insert(positions.end(), {x * step, 4 * std::sin(x * 0.3f) * std::cos(z * 0.2f), z * step});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    const int first = static_cast<int>(positions.size() / 3);
    for (int i = 0; i <= 200; ++i) {
      const float t = i * 0.03f;
      const float cx = 300 + 200 * std::cos(t), cz = 300 + 200 * std::sin(t);
      for (float side : {-6.f, 6.f})
        positions.insert(positions.end(),
                         {cx + side * std::cos(t), 5 + 0.5f * std::sin(t * 3), cz + side * std::sin(t)});
    }
    for (int i = 0; i < 200; ++i) {
      const int a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
    view = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(positions.size() / 3), positions.data(), 3 * static_cast<int>(sizeof(float)));
    tree = std::make_unique<btBvhTriangleMeshShape>(view.get(), true, true);
    grid = std::make_unique<cr::GridMeshShape>(view.get());
  }
  std::vector<float> positions;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> view;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
  std::unique_ptr<cr::GridMeshShape> grid;
};

TEST(GridMeshShapeTest, ABoxQueryMeetsTheTreesTrianglesInTheTreesOrder) {
  Fixture f;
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

}  // namespace
}  // namespace crtest
