/*
 * Builds a coarser copy of each chunk by merging nearby vertices that face alike and re-indexing
 * its triangles through the merged ones. Vertices that chunks share, and the rim of land, are
 * pinned first, so a coarse chunk still meets a detailed neighbour at the same points. Then each
 * chunk is clustered, averaged and rebuilt on its own, with its new triangles appended to
 * `indices` and its new vertices to `merged`. The original ranges stay as they were, and the far
 * range is recorded in the chunk.
 */
#include "engine/render/mesh_far_detail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace cr {

namespace {

// Which of the six axis directions a normal is nearest: the faces of a box or a pine's cone keep apart, so
// a merged model stays faceted.
uint64_t Facing(const Vector3& n) {
  // Ties go to x, then y; the result is 0 to 5 and so fits the key's lowest three bits.
  const Vector3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
  if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
  return n.z >= 0 ? 4 : 5;
}

// Holds sums while vertices are gathered; they are divided by `count` when the merged vertex is
// emitted.
struct Cluster {
  Vector3 position{0};
  float lowest = std::numeric_limits<float>::max();
  Vector3 normal{0};
  glm::vec4 color{0};
  int count = 0;
  uint32_t index = 0;  // once emitted
};

using Triple = std::array<uint32_t, 3>;
struct TripleHash {
  size_t operator()(const Triple& t) const {
    return std::hash<uint64_t>()((uint64_t(t[0]) << 32 | t[1]) ^ (uint64_t(t[2]) * 0x9E3779B97F4A7C15ull));
  }
};

struct Corner {
  Vector3 position, normal;
};

}  // namespace

// Expects `indices` to be whole triangles already grouped by chunk and within the mesh's
// positions. A cell size of 0 or less leaves everything untouched.
void AddFarDetail(const Mesh& mesh, std::vector<uint32_t>& indices, std::vector<MeshChunk>& chunks,
                  const FarDetail& far, Mesh& merged) {
  if (far.cell <= 0 || chunks.empty()) return;
  const size_t own = mesh.positions.size();
  auto normalOf = [&](uint32_t v) { return v < mesh.normals.size() ? mesh.normals[v] : Vec3::up; };
  auto colorOf = [&](uint32_t v) { return v < mesh.colors.size() ? mesh.colors[v] : Color{}; };

  // A vertex two chunks use stays put in both (kShared: kept as it is).
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max(), kShared = kNone - 1;
  std::vector<uint32_t> owner(own, kNone);
  for (uint32_t c = 0; c < chunks.size(); ++c)
    for (uint32_t i = chunks[c].firstIndex; i < chunks[c].firstIndex + chunks[c].indexCount; ++i) {
      uint32_t& o = owner[indices[i]];
      // The first chunk claims the vertex and a different one turns it to kShared, which then
      // sticks because it equals no chunk number.
      o = (o == kNone || o == c) ? c : kShared;
    }
  if (far.land) {
    // The rim: edges one triangle alone has.
    std::unordered_map<uint64_t, int> edges;
    // The smaller index goes in the high half, so an edge has one key whichever way its triangles
    // run along it.
    auto edge = [](uint32_t a, uint32_t b) { return uint64_t(std::min(a, b)) << 32 | std::max(a, b); };
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
      for (int e = 0; e < 3; ++e) ++edges[edge(indices[t + e], indices[t + (e + 1) % 3])];
    for (const auto& [e, uses] : edges)
      if (uses == 1) owner[e >> 32] = owner[e & 0xFFFFFFFFu] = kShared;
  }

  // The cell's place packs in 20 bits an axis from the mesh's corner: a coarser cell where the mesh is wider.
  const Vector3 lo = mesh.BoundsMin(), extent = mesh.BoundsMax() - lo;
  // Keeps grid places to about 1,000,000, under the 1,048,576 that 20 bits hold: a mesh 2,000,000
  // wide gets cells of at least 2.
  const float cell = std::max({far.cell, extent.x / 1e6f, extent.y / 1e6f, extent.z / 1e6f});
  auto keyOf = [&](uint32_t v) {
    const glm::uvec3 g(glm::floor((mesh.positions[v] - lo) / cell));
    // From the top: 20 bits each of x, y and z, then 3 bits of facing, so both sides of a thin
    // wall in one cell stay separate.
    return (uint64_t(g.x) << 43) | (uint64_t(g.y) << 23) | (uint64_t(g.z) << 3) | Facing(normalOf(v));
  };

  const uint32_t first = static_cast<uint32_t>(own + merged.positions.size());
  std::vector<uint32_t> clusterOf(own, kNone);
  for (uint32_t c = 0; c < chunks.size(); ++c) {
    MeshChunk& chunk = chunks[c];
    std::unordered_map<uint64_t, uint32_t> byKey;
    std::vector<Cluster> clusters;
    // Fixed before the far triangles are appended, so the loops read this chunk's original range
    // alone.
    const uint32_t from = chunk.firstIndex, to = chunk.firstIndex + chunk.indexCount;
    for (uint32_t i = from; i < to; ++i) {
      const uint32_t v = indices[i];
      // An unpinned vertex belongs to one chunk, so its cluster number is good for this chunk's
      // list, and it is summed once however many triangles use it.
      if (owner[v] == kShared || clusterOf[v] != kNone) continue;
      auto [it, added] = byKey.try_emplace(keyOf(v), static_cast<uint32_t>(clusters.size()));
      if (added) clusters.emplace_back();
      Cluster& k = clusters[it->second];
      k.position += mesh.positions[v];
      k.lowest = std::min(k.lowest, mesh.positions[v].y);
      k.normal += normalOf(v);
      const Color col = colorOf(v);
      k.color += glm::vec4(col.r, col.g, col.b, col.a);
      ++k.count;
      clusterOf[v] = it->second;
    }
    for (Cluster& k : clusters) {
      const float n = static_cast<float>(k.count);
      Vector3 p = k.position / n;
      // Land takes the lowest height instead of the mean: 2, 3 and 7 give 2, not 4.
      if (far.land) p.y = k.lowest;
      const float length = glm::length(k.normal);
      k.index = first + static_cast<uint32_t>(merged.positions.size());
      merged.positions.push_back(p);
      // Opposed normals can cancel out; up stands in then, avoiding a division by almost zero.
      merged.normals.push_back(length > 1e-6f ? k.normal / length : Vec3::up);
      merged.colors.push_back({k.color.r / n, k.color.g / n, k.color.b / n, k.color.a / n});
    }
    auto mapped = [&](uint32_t v) { return owner[v] == kShared ? v : clusters[clusterOf[v]].index; };
    auto corner = [&](uint32_t v) -> Corner {
      if (v < own) return {mesh.positions[v], normalOf(v)};
      return {merged.positions[v - own], merged.normals[v - own]};
    };

    chunk.farFirstIndex = static_cast<uint32_t>(indices.size());
    std::unordered_set<Triple, TripleHash> seen;  // the same three merged corners once, whichever way round
    for (uint32_t t = from; t + 2 < to; t += 3) {
      std::array<uint32_t, 3> m = {mapped(indices[t]), mapped(indices[t + 1]), mapped(indices[t + 2])};
      // Two corners in one cluster leave a line or a point, so the triangle vanishes.
      if (m[0] == m[1] || m[1] == m[2] || m[0] == m[2]) continue;
      // Sorting a copy finds duplicates in any corner order while `m` keeps its winding; the first
      // one met is kept.
      Triple sorted = m;
      std::sort(sorted.begin(), sorted.end());
      if (!seen.insert(sorted).second) continue;
      const Corner a = corner(m[0]), b = corner(m[1]), cc = corner(m[2]);
      const Vector3 face = glm::cross(b.position - a.position, cc.position - a.position);
      // Drops slivers: the squared cross product under 1e-12 means an area below 5e-7.
      if (glm::dot(face, face) < 1e-12f) continue;
      // Merging can flip a triangle, so it is turned to agree with the sum of its corners'
      // normals.
      if (glm::dot(face, a.normal + b.normal + cc.normal) < 0) std::swap(m[1], m[2]);
      indices.insert(indices.end(), m.begin(), m.end());
    }
    // Comes out 0 when all the chunk's triangles merged away.
    chunk.farIndexCount = static_cast<uint32_t>(indices.size()) - chunk.farFirstIndex;
  }
}

}  // namespace cr
