// A square grid of height samples as a triangle mesh, and the height of its surface anywhere on it: the
// ground that the mesh-contact and mesh-ray tests drop boxes and cast rays on.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/mesh.h"

namespace crtest {

struct GridTerrain {
  int quads;               // along each side
  float step;              // metres between samples
  float (*height)(int x, int z);

  float Size() const { return quads * step; }

  // Quads split along the diagonal from (x + 1, z) to (x, z + 1), as Mesh() builds them.
  float SurfaceAt(float x, float z) const {
    const int ix = static_cast<int>(std::floor(x / step)), iz = static_cast<int>(std::floor(z / step));
    const float u = x / step - ix, v = z / step - iz;
    const float a = height(ix, iz), b = height(ix + 1, iz), c = height(ix, iz + 1), d = height(ix + 1, iz + 1);
    return u + v <= 1 ? a + u * (b - a) + v * (c - a) : d + (1 - u) * (c - d) + (1 - v) * (b - d);
  }

  cr::MeshPtr Mesh() const {
    auto mesh = std::make_shared<cr::Mesh>();
    for (int z = 0; z <= quads; ++z)
      for (int x = 0; x <= quads; ++x) mesh->positions.push_back({x * step, height(x, z), z * step});
    for (int z = 0; z < quads; ++z)
      for (int x = 0; x < quads; ++x) {
        const uint32_t a = z * (quads + 1) + x, b = a + 1, c = a + quads + 1, d = c + 1;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
      }
    return mesh;
  }
};

}  // namespace crtest
