#pragma once
// A height-field grid: a flat-shaded low-poly top over `size.x` by `size.z` metres (centred on the origin),
// with skirts and a bottom `baseDepth` below its lowest point, so that it is a closed solid. The top's colour
// runs from `low` to `high` with height and turns to `rock` on steep faces. uv = (x, z) / size.
#include <functional>
#include <string>

#include "engine/core/mesh.h"

namespace cr::procedural {

struct TerrainParams {
  Vector2 size{100, 100};
  int cellsX = 32;
  int cellsZ = 32;
  std::function<float(float x, float z)> height = nullptr;  // null: flat at 0
  float baseDepth = 1.f;
  Color low{0.36f, 0.72f, 0.29f, 1};
  Color high{0.85f, 0.9f, 0.95f, 1};
  Color rock{0.5f, 0.48f, 0.46f, 1};
  Color side{0.42f, 0.3f, 0.2f, 1};
};

// Empty with `error` for a size <= 0 or fewer than 1 cell (more than 512 per side is refused too).
Mesh Terrain(const TerrainParams& params, std::string& error);

// Smooth seeded value noise in about -1..1 (a few octaves): the hills of the "terrain" shape.
float HillNoise(float x, float z, int seed);

}  // namespace cr::procedural
