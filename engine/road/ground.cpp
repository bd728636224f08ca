#include "engine/road/ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/road/nearest_sample.h"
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

// Plan distance from (x, z) to a section: the length of road `half` metres either side of its centre.
float SectionDistance(const RoadSample& s, const Vector2& forward, float half, float x, float z, float& across) {
  const float dx = x - s.position.x;
  const float dz = z - s.position.z;
  const float along = dx * forward.x + dz * forward.y;
  across = dx * forward.y - dz * forward.x;
  const float off = std::max(0.f, std::fabs(along) - half);
  return std::sqrt(across * across + off * off);
}

Vector2 PlanForward(const RoadSample& s) { return glm::normalize(Vector2(s.forward.x, s.forward.z)); }

}  // namespace

Ground::Ground(const CircuitData& data, const CentreLine& line) : data_(data), line_(line), cell_(data.groundCell) {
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
  edgeDistance_.assign(count, 1e9f);
  const float half = line.step * 0.5f;
  for (const RoadSample& s : line.samples) {
    if (InCrossing(data, s.distance)) continue;  // a bridge stands over the land, it does not shape it
    const float edge = BarrierOffset(data, s) + data.barrierThickness;
    const float reach = edge + data.groundBlend;
    const Vector2 f = PlanForward(s);
    const int x0 = std::max(0, static_cast<int>(std::floor((s.position.x - reach - min_.x) / cell_)));
    const int x1 = std::min(nx_ - 1, static_cast<int>(std::ceil((s.position.x + reach - min_.x) / cell_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((s.position.z - reach - min_.y) / cell_)));
    const int z1 = std::min(nz_ - 1, static_cast<int>(std::ceil((s.position.z + reach - min_.y) / cell_)));
    for (int iz = z0; iz <= z1; ++iz)
      for (int ix = x0; ix <= x1; ++ix) {
        float across = 0;
        const float d = SectionDistance(s, f, half, min_.x + cell_ * static_cast<float>(ix),
                                        min_.y + cell_ * static_cast<float>(iz), across);
        const size_t k = At(ix, iz);
        if (d >= roadDistance_[k]) continue;
        roadDistance_[k] = d;
        edgeDistance_[k] = d - edge;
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
  for (size_t k = 0; k < count; ++k) {
    if (roadDistance_[k] > 1e8f) continue;
    const float e = edgeDistance_[k];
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
  // The land is cut along the line where the road's own collider ends, under the middle of the wall: outside
  // it the land stays whole, so a car that comes down just outside a wall lands on something, and nothing of
  // it is left over the road. The cells the line runs through are split into a finer grid on the drawn
  // land's own triangles, and each small triangle is cut where the distance past the line, found from the
  // sections themselves, crosses zero; the grid's corner values alone bend away from the line on the curves.
  const float cut = -data_.barrierThickness * 0.5f;
  const int k = std::max(1, static_cast<int>(std::ceil(cell_ / kCutCell)));

  // The sections that shape the land, to find the one nearest any point.
  std::vector<size_t> shaping;
  std::vector<Vector3> plan;
  for (size_t i = 0; i < line_.samples.size(); ++i) {
    const RoadSample& s = line_.samples[i];
    if (InCrossing(data_, s.distance)) continue;
    shaping.push_back(i);
    plan.push_back({s.position.x, 0, s.position.z});
  }
  NearestSample nearest;
  nearest.Build(plan);
  const float half = line_.step * 0.5f;
  // Metres past the cut at a point in plan, as the nearest section has it.
  auto past = [&](float x, float z) {
    const int j = nearest.Find({x, 0, z});
    if (j < 0) return 1e9f;
    float best = 1e9f, value = 1e9f;
    const int n = static_cast<int>(shaping.size());
    for (int o = -3; o <= 3; ++o) {
      const RoadSample& s = line_.samples[shaping[static_cast<size_t>(((j + o) % n + n) % n)]];
      float across = 0;
      const float d = SectionDistance(s, PlanForward(s), half, x, z, across);
      if (d >= best) continue;
      best = d;
      value = d - (BarrierOffset(data_, s) + data_.barrierThickness) - cut;
    }
    return value;
  };

  // Points of the fine lattice: (I, J) is grid point (I / k, J / k). A point is always made from the cell it
  // starts, so two cells that share it make the same point.
  struct Fine {
    Vector3 p;
    float past;
  };
  const int columns = (nx_ - 1) * k + 1;
  const size_t lattice = static_cast<size_t>(columns) * static_cast<size_t>((nz_ - 1) * k + 1);
  std::vector<int32_t> fineAt(lattice, -1), made(lattice, -1);  // lattice point -> fine point, -> vertex
  std::vector<Fine> fine;
  auto key = [&](int I, int J) {
    return static_cast<size_t>(J) * static_cast<size_t>(columns) + static_cast<size_t>(I);
  };
  auto point = [&](int I, int J) -> const Fine& {
    int32_t& at = fineAt[key(I, J)];
    if (at < 0) {
      const int ix = std::min(I / k, nx_ - 2), iz = std::min(J / k, nz_ - 2);
      const float fx = static_cast<float>(I - ix * k) / static_cast<float>(k);
      const float fz = static_cast<float>(J - iz * k) / static_cast<float>(k);
      const float x = min_.x + cell_ * (static_cast<float>(ix) + fx),
                  z = min_.y + cell_ * (static_cast<float>(iz) + fz);
      const float h00 = height_[At(ix, iz)], h11 = height_[At(ix + 1, iz + 1)];
      const float y = fx >= fz ? h00 + (height_[At(ix + 1, iz)] - h00) * fx + (h11 - height_[At(ix + 1, iz)]) * fz
                               : h00 + (height_[At(ix, iz + 1)] - h00) * fz + (h11 - height_[At(ix, iz + 1)]) * fx;
      at = static_cast<int32_t>(fine.size());
      fine.push_back({{x, y, z}, past(x, z)});
    }
    return fine[static_cast<size_t>(at)];
  };
  auto add = [&](const Vector3& p) {
    m.positions.push_back(p);
    m.normals.push_back(Vec3::up);
    return static_cast<uint32_t>(m.positions.size() - 1);
  };
  auto vertex = [&](size_t at, const Vector3& p) {
    if (made[at] < 0) made[at] = static_cast<int32_t>(add(p));
    return static_cast<uint32_t>(made[at]);
  };
  std::map<std::pair<size_t, size_t>, uint32_t> cuts;
  // One small triangle, cut: what remains is a triangle, a quad or nothing.
  auto triangle = [&](const std::pair<int, int>(&corner)[3]) {
    uint32_t poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const auto [pi, pj] = corner[i];
      const auto [qi, qj] = corner[(i + 1) % 3];
      const Fine p = point(pi, pj);  // copies: making q may move p
      const Fine q = point(qi, qj);
      const size_t pk = key(pi, pj), qk = key(qi, qj);
      const bool pin = p.past >= 0, qin = q.past >= 0;
      if (pin) poly[n++] = vertex(pk, p.p);
      if (pin == qin) continue;
      const Fine& in = pin ? p : q;
      const Fine& out = pin ? q : p;
      auto [it, fresh] = cuts.try_emplace({pin ? pk : qk, pin ? qk : pk}, 0u);
      if (fresh) it->second = add(in.p + (out.p - in.p) * (in.past / (in.past - out.past)));
      poly[n++] = it->second;
    }
    for (int i = 1; i + 1 < n; ++i) m.indices.insert(m.indices.end(), {poly[0], poly[i], poly[i + 1]});
  };
  // Whether every point of the fine lattice on one of a cell's triangles lies inside the cut.
  auto allIn = [&](int I, int J, bool lower) {
    for (int j = 0; j <= k; ++j)
      for (int i = lower ? j : 0; i <= (lower ? k : j); ++i)
        if (point(I + i, J + j).past < 0) return false;
    return true;
  };
  for (int iz = 0; iz + 1 < nz_; ++iz)
    for (int ix = 0; ix + 1 < nx_; ++ix) {
      const size_t a = At(ix, iz), b = At(ix + 1, iz), c = At(ix + 1, iz + 1), d = At(ix, iz + 1);
      bool near = false, whole = true, gone = true;
      for (size_t v : {a, b, c, d}) {
        near = near || roadDistance_[v] < reach;
        whole = whole && edgeDistance_[v] - cut >= kCutMargin;
        gone = gone && edgeDistance_[v] - cut <= -kCutMargin;
      }
      if (!near || gone) continue;
      // The cell's two triangles, split as the drawn land is: (a, b, c) below the diagonal, (a, c, d) above.
      const int I = ix * k, J = iz * k;
      for (bool lower : {true, false}) {
        if (whole || allIn(I, J, lower)) {
          const uint32_t va = vertex(key(I, J), Point(ix, iz)), vc = vertex(key(I + k, J + k), Point(ix + 1, iz + 1));
          const uint32_t vb =
              lower ? vertex(key(I + k, J), Point(ix + 1, iz)) : vertex(key(I, J + k), Point(ix, iz + 1));
          m.indices.insert(m.indices.end(), {va, vb, vc});
          continue;
        }
        for (int j = 0; j < k; ++j)
          for (int i = 0; i < k; ++i) {
            if (lower ? i < j : i > j) continue;
            const int fi = I + i, fj = J + j;
            if (lower || i != j) triangle({{fi, fj}, {fi + 1, fj}, {fi + 1, fj + 1}});
            if (!lower || i != j) triangle({{fi, fj}, {fi + 1, fj + 1}, {fi, fj + 1}});
          }
      }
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
