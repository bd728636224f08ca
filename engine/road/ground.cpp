#include "engine/road/ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/road/road_meshes.h"

namespace cr::road {

namespace {

float Hash(int x, int z, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Another seed from `seed`, wrapping (unsigned) at the 32-bit bound.
int Offset(int seed, uint32_t by) { return static_cast<int>(static_cast<uint32_t>(seed) + by); }

// Smooth value noise in [0, 1].
float Noise(float x, float z, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed),
              d = Hash(ix + 1, iz + 1, seed);
  return Mathf::Lerp(Mathf::Lerp(a, b, fx), Mathf::Lerp(c, d, fx), fz);
}

float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

Color Mix(const Color& a, const Color& b, float t) {
  return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), 1};
}

bool InCrossing(const CircuitData& data, float d) {
  for (const auto& [from, to] : data.crossings)
    if (from <= to ? (d >= from && d <= to) : (d >= from || d <= to)) return true;
  return false;
}

}  // namespace

Ground::Ground(const CircuitData& data, const CentreLine& line) : data_(data), cell_(data.groundCell) {
  Vector2 lo(1e9f), hi(-1e9f);
  for (const auto& s : line.samples) {
    lo = glm::min(lo, Vector2(s.position.x, s.position.z));
    hi = glm::max(hi, Vector2(s.position.x, s.position.z));
  }
  lo -= Vector2(data.groundMargin);
  hi += Vector2(data.groundMargin);
  min_ = glm::floor(lo / cell_) * cell_;
  nx_ = static_cast<int>(std::ceil((hi.x - min_.x) / cell_)) + 1;
  nz_ = static_cast<int>(std::ceil((hi.y - min_.y) / cell_)) + 1;
  const size_t count = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
  const Vector2 centre = (lo + hi) * 0.5f;

  // Hills and tilt everywhere first.
  height_.resize(count);
  for (int iz = 0; iz < nz_; ++iz)
    for (int ix = 0; ix < nx_; ++ix) {
      const float x = min_.x + cell_ * static_cast<float>(ix), z = min_.y + cell_ * static_cast<float>(iz);
      const float n =
          0.65f * Noise(x / 110, z / 110, data.groundSeed) + 0.35f * Noise(x / 37, z / 37, Offset(data.groundSeed, 7));
      height_[At(ix, iz)] = data.hills * (n - 0.3f) - data.tilt.x * (x - centre.x) - data.tilt.y * (z - centre.y);
    }

  // Then each section pulls the land near it to its own edges; the nearest section wins.
  std::vector<float> roadHeight(count, 0.f);
  roadDistance_.assign(count, 1e9f);
  std::vector<float> edgeDistance(count, 1e9f);
  const float half = line.step * 0.5f;
  for (const RoadSample& s : line.samples) {
    if (InCrossing(data, s.distance)) continue;  // a bridge stands over the land, it does not shape it
    const float edge = BarrierOffset(data, s) + data.barrierThickness;
    const float reach = edge + data.groundBlend;
    const Vector2 f = glm::normalize(Vector2(s.forward.x, s.forward.z));
    const int x0 = std::max(0, static_cast<int>(std::floor((s.position.x - reach - min_.x) / cell_)));
    const int x1 = std::min(nx_ - 1, static_cast<int>(std::ceil((s.position.x + reach - min_.x) / cell_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((s.position.z - reach - min_.y) / cell_)));
    const int z1 = std::min(nz_ - 1, static_cast<int>(std::ceil((s.position.z + reach - min_.y) / cell_)));
    for (int iz = z0; iz <= z1; ++iz)
      for (int ix = x0; ix <= x1; ++ix) {
        const float dx = min_.x + cell_ * static_cast<float>(ix) - s.position.x;
        const float dz = min_.y + cell_ * static_cast<float>(iz) - s.position.z;
        const float along = dx * f.x + dz * f.y;
        const float across = dx * f.y - dz * f.x;
        const float off = std::max(0.f, std::fabs(along) - half);
        const float d = std::sqrt(across * across + off * off);
        const size_t k = At(ix, iz);
        if (d >= roadDistance_[k]) continue;
        roadDistance_[k] = d;
        edgeDistance[k] = d - edge;
        roadHeight[k] = SurfaceHeight(s, Mathf::Clamp(across, -edge, edge));
      }
  }
  if (data.waterLevel) {
    // The land ends in the sea before the grid does: an island, with water to the horizon.
    const float shore = std::max(data.groundMargin * 0.4f, cell_);
    for (int iz = 0; iz < nz_; ++iz)
      for (int ix = 0; ix < nx_; ++ix) {
        const float edge = cell_ * static_cast<float>(std::min({ix, iz, nx_ - 1 - ix, nz_ - 1 - iz}));
        float& h = height_[At(ix, iz)];
        h = Mathf::Lerp(*data.waterLevel - 4, h, Smooth(edge / shore));
      }
  }
  underRoad_.assign(count, false);
  for (size_t k = 0; k < count; ++k) {
    if (roadDistance_[k] > 1e8f) continue;
    const float e = edgeDistance[k];
    underRoad_[k] = e <= 0;
    if (e <= 0) {
      height_[k] = roadHeight[k] - 0.3f;  // just under the road, so the walls' feet stay buried
    } else {
      const float t = Smooth(e / data.groundBlend);
      height_[k] = Mathf::Lerp(roadHeight[k] - 0.1f, height_[k], t);
    }
  }
}

Vector3 Ground::Point(int ix, int iz) const {
  return {min_.x + cell_ * static_cast<float>(ix), height_[At(ix, iz)], min_.y + cell_ * static_cast<float>(iz)};
}

float Ground::HeightAt(float x, float z) const {
  const float gx = Mathf::Clamp((x - min_.x) / cell_, 0, static_cast<float>(nx_ - 1) - 1e-3f);
  const float gz = Mathf::Clamp((z - min_.y) / cell_, 0, static_cast<float>(nz_ - 1) - 1e-3f);
  const int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
  const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  // The cell's two triangles are split along (ix, iz) - (ix + 1, iz + 1), as Drawn() does.
  const float h00 = height_[At(ix, iz)], h11 = height_[At(ix + 1, iz + 1)];
  if (fx >= fz) return h00 + (height_[At(ix + 1, iz)] - h00) * fx + (h11 - height_[At(ix + 1, iz)]) * fz;
  return h00 + (height_[At(ix, iz + 1)] - h00) * fz + (h11 - height_[At(ix, iz + 1)]) * fx;
}

float Ground::RoadDistance(float x, float z) const {
  const int ix = std::clamp(static_cast<int>(std::lround((x - min_.x) / cell_)), 0, nx_ - 1);
  const int iz = std::clamp(static_cast<int>(std::lround((z - min_.y) / cell_)), 0, nz_ - 1);
  return roadDistance_[At(ix, iz)];
}

Mesh Ground::Drawn() const {
  Mesh m;
  m.name = "ground";
  const CircuitColors& c = data_.colors;
  const size_t count = height_.size();
  m.positions.reserve(count);
  m.normals.reserve(count);
  m.colors.reserve(count);
  for (int iz = 0; iz < nz_; ++iz)
    for (int ix = 0; ix < nx_; ++ix) {
      const Vector3 p = Point(ix, iz);
      const float hx = height_[At(std::min(ix + 1, nx_ - 1), iz)] - height_[At(std::max(ix - 1, 0), iz)];
      const float hz = height_[At(ix, std::min(iz + 1, nz_ - 1))] - height_[At(ix, std::max(iz - 1, 0))];
      m.positions.push_back(p);
      m.normals.push_back(glm::normalize(Vector3(-hx, 2 * cell_, -hz)));
      Color col = Mix(c.ground, c.groundAlt, Noise(p.x / 23, p.z / 23, Offset(data_.groundSeed, 3)));
      if (data_.waterLevel) col = Mix(c.sand, col, Smooth((p.y - *data_.waterLevel - 0.6f) / 2.5f));
      m.colors.push_back(col);
    }
  for (int iz = 0; iz + 1 < nz_; ++iz)
    for (int ix = 0; ix + 1 < nx_; ++ix) {
      const uint32_t a = static_cast<uint32_t>(At(ix, iz)), b = static_cast<uint32_t>(At(ix + 1, iz));
      const uint32_t c2 = static_cast<uint32_t>(At(ix + 1, iz + 1)), d = static_cast<uint32_t>(At(ix, iz + 1));
      m.indices.insert(m.indices.end(), {a, b, c2, a, c2, d});
    }
  return m;
}

Mesh Ground::Collider(float reach) const {
  Mesh m;
  m.name = "ground collider";
  std::vector<uint32_t> remap(height_.size(), UINT32_MAX);
  auto vertex = [&](int ix, int iz) {
    uint32_t& r = remap[At(ix, iz)];
    if (r == UINT32_MAX) {
      r = static_cast<uint32_t>(m.positions.size());
      m.positions.push_back(Point(ix, iz));
      m.normals.push_back(Vec3::up);
    }
    return r;
  };
  for (int iz = 0; iz + 1 < nz_; ++iz)
    for (int ix = 0; ix + 1 < nx_; ++ix) {
      bool skip = false, near = false;
      for (size_t k : {At(ix, iz), At(ix + 1, iz), At(ix, iz + 1), At(ix + 1, iz + 1)}) {
        skip = skip || underRoad_[k];
        near = near || roadDistance_[k] < reach;
      }
      if (skip || !near) continue;
      const uint32_t a = vertex(ix, iz), b = vertex(ix + 1, iz), c = vertex(ix + 1, iz + 1), d = vertex(ix, iz + 1);
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
  return m;
}

Mesh Ground::Water() const {
  Mesh m;
  m.name = "water";
  if (!data_.waterLevel) return m;
  const float y = *data_.waterLevel;
  const Vector2 a = min() - Vector2(3000), b = max() + Vector2(3000);
  m.positions = {{a.x, y, a.y}, {b.x, y, a.y}, {b.x, y, b.y}, {a.x, y, b.y}};
  m.normals.assign(4, Vec3::up);
  m.colors.assign(4, data_.colors.water);
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

}  // namespace cr::road
