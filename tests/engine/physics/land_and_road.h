// Bumpy land with a road ribbon over it, as a static mesh's shape: what the grid and hull tests query.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/grid_mesh_shape.h"

namespace crtest {

// Bumpy land 600 m across with a long road ribbon laid over it in a curve: wide, thin triangles whose boxes
// cover far more than they do, and many triangles sharing edges and corners.
struct LandAndRoad {
  LandAndRoad() {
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

}  // namespace crtest
