/*
 * Builds a low-poly height-field solid and supplies the noise for its hills. Terrain samples the
 * height function at each grid corner, keeping the lowest and highest values, then makes two
 * triangles per cell, coloured by height and steepness, and closes the body with skirts and a
 * bottom. The heights must all be known before the first face is made, as the floor level and the
 * colours depend on their range. HillNoise adds three octaves of ValueNoise, which blends hashed
 * Lattice values from the corners of a cell.
 */
#include "engine/render/procedural/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/procedural/mesh_builder.h"

namespace cr::procedural {

namespace {

float Lattice(int x, int z, int seed) {
  // Unsigned arithmetic makes overflow wrap instead of being undefined. Equal inputs give equal
  // values, so neighbouring cells agree on their shared corners.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits, which a float holds exactly, are mapped from 0..0xffffff to -1..1.
  return float(h & 0xffffff) / float(0xffffff) * 2.f - 1.f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

float ValueNoise(float x, float z, int seed) {
  // floor rather than truncation keeps negative positions in order: -0.25 falls in cell -1 at
  // 0.75.
  const int ix = int(std::floor(x)), iz = int(std::floor(z));
  const float fx = Smooth(x - ix), fz = Smooth(z - iz);
  const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed);
  const float c = Lattice(ix, iz + 1, seed), d = Lattice(ix + 1, iz + 1, seed);
  return Mathf::Lerp(Mathf::Lerp(a, b, fx), Mathf::Lerp(c, d, fx), fz);
}

}  // namespace

float HillNoise(float x, float z, int seed) {
  // The octaves weigh 0.6, 0.27 and 0.1215, or 0.9915 together, with lattice cells about 40, 19
  // and 9 units wide.
  float sum = 0, amplitude = 0.6f, frequency = 1.f / 40.f;
  for (int octave = 0; octave < 3; ++octave) {
    sum += ValueNoise(x * frequency, z * frequency,
                      static_cast<int>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(octave) * 101u)) *
           amplitude;
    amplitude *= 0.45f;
    frequency *= 2.1f;
  }
  return std::clamp(sum, -1.f, 1.f);
}

Mesh Terrain(const TerrainParams& params, std::string& error) {
  if (!(params.size.x > 0 && params.size.y > 0)) {
    error = "terrain size must be above 0";
    return Mesh{};
  }
  if (params.cellsX < 1 || params.cellsZ < 1 || params.cellsX > 512 || params.cellsZ > 512) {
    error = "terrain cells must be 1 to 512 per side";
    return Mesh{};
  }
  if (params.baseDepth < 0) {
    error = "terrain base depth must not be negative";
    return Mesh{};
  }
  const int nx = params.cellsX, nz = params.cellsZ;
  std::vector<Vector3> grid(size_t(nx + 1) * size_t(nz + 1));
  float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
  auto at = [&](int i, int k) -> Vector3& { return grid[size_t(k) * (nx + 1) + i]; };
  for (int k = 0; k <= nz; ++k)
    for (int i = 0; i <= nx; ++i) {
      const float x = (float(i) / nx - 0.5f) * params.size.x, z = (float(k) / nz - 0.5f) * params.size.y;
      const float y = params.height ? params.height(x, z) : 0.f;
      if (!std::isfinite(y)) {
        error = "terrain height is not a finite number";
        return Mesh{};
      }
      at(i, k) = {x, y, z};
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
  // Flat ground has no range; the minimum keeps shade from dividing by zero.
  const float span = std::max(highest - lowest, 1e-3f);
  // With no base depth the floor still drops by 0.01, so that the skirts have some height at the
  // lowest point.
  const float floor = lowest - params.baseDepth - (params.baseDepth > 0 ? 0.f : 0.01f);
  MeshBuilder b("terrain");
  auto uv = [&](const Vector3& p) { return Vector2(p.x / params.size.x + 0.5f, p.z / params.size.y + 0.5f); };
  auto shade = [&](const Vector3& a, const Vector3& c, const Vector3& d, const Vector3& n) {
    // Squaring t holds the low colour for longer: halfway up, t = 0.5 gives a blend of 0.25. A
    // normal with y below 0.7 leans more than about 45 degrees and gets rock.
    const float t = ((a.y + c.y + d.y) / 3.f - lowest) / span;
    const Color ground = {Mathf::Lerp(params.low.r, params.high.r, t * t),
                          Mathf::Lerp(params.low.g, params.high.g, t * t),
                          Mathf::Lerp(params.low.b, params.high.b, t * t), 1};
    return n.y < 0.7f ? params.rock : ground;
  };
  for (int k = 0; k < nz; ++k)
    for (int i = 0; i < nx; ++i) {
      // Alternate the diagonal so that slopes do not all crease the same way.
      const Vector3 p00 = at(i, k), p10 = at(i + 1, k), p01 = at(i, k + 1), p11 = at(i + 1, k + 1);
      const bool flip = (i + k) % 2 == 1;
      const Vector3 tris[2][3] = {{p00, p10, flip ? p01 : p11}, {flip ? p10 : p00, p11, p01}};
      for (const auto& t : tris) {
        // This normal serves only to pick the colour; it is turned upward so that the steepness
        // test reads a positive y.
        Vector3 n = glm::cross(t[2] - t[0], t[1] - t[0]);
        if (n.y < 0) n = -n;
        n = glm::normalize(n);
        b.Face({t[0], t[1], t[2]}, {uv(t[0]), uv(t[1]), uv(t[2])}, shade(t[0], t[1], t[2], n), Vec3::up);
      }
    }
  // Skirts down to the floor on all four sides, then the bottom.
  auto skirt = [&](Vector3 a, Vector3 c, const Vector3& outward) {
    b.Face({a, c, {c.x, floor, c.z}, {a.x, floor, a.z}}, params.side, outward);
  };
  for (int i = 0; i < nx; ++i) {
    skirt(at(i, 0), at(i + 1, 0), Vec3::back);
    skirt(at(i, nz), at(i + 1, nz), Vec3::forward);
  }
  for (int k = 0; k < nz; ++k) {
    skirt(at(0, k), at(0, k + 1), Vec3::left);
    skirt(at(nx, k), at(nx, k + 1), Vec3::right);
  }
  // The bottom shares every skirt's lower corner, so its outline is split at each grid step.
  std::vector<Vector3> bottom;
  // The four loops walk the outline once without repeating a corner: 32 by 32 cells give 128
  // points.
  for (int i = 0; i <= nx; ++i) bottom.push_back({at(i, 0).x, floor, at(i, 0).z});
  for (int k = 1; k <= nz; ++k) bottom.push_back({at(nx, k).x, floor, at(nx, k).z});
  for (int i = nx - 1; i >= 0; --i) bottom.push_back({at(i, nz).x, floor, at(i, nz).z});
  for (int k = nz - 1; k >= 1; --k) bottom.push_back({at(0, k).x, floor, at(0, k).z});
  const Vector3 middle(0, floor, 0);
  for (size_t j = 0; j < bottom.size(); ++j)
    b.Triangle(middle, bottom[j], bottom[(j + 1) % bottom.size()], params.side, Vec3::down);
  return b.Take();
}

}  // namespace cr::procedural
