/*
 * Judges a mesh in stages, each relying on the one before: array sizes and index range, then the
 * values of each vertex, then the facing of each triangle, then edges and volume. A failure in the
 * first two stages returns at once, because later stages index by those arrays and compute with
 * those values. The edge stage works on welded corner ids, not raw indices. Join turns the list
 * into one string, so a test compares it with "" and a failure prints the reasons.
 */
#pragma once
// What every procedural mesh must be: well formed, finite, closed and facing out. Returns what is wrong.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/render/procedural/mesh_builder.h"

namespace crtest {

// Corners that lie within `eps` of each other are one corner: flat-shaded faces each have their own copies.
inline std::vector<int> WeldCorners(const std::vector<cr::Vector3>& positions, float eps = 1e-4f) {
  // Cells are ten times eps wide, so corners within eps of each other fall in the same or
  // neighbouring cells and the 27 cells searched below are enough. Looking in one cell would miss
  // pairs across a border: with eps 1e-4, 0.00049 and 0.00051 round to cells 0 and 1.
  const float cell = eps * 10;
  std::map<std::tuple<long, long, long>, std::vector<int>> grid;
  std::vector<cr::Vector3> welded;
  std::vector<int> ids;
  for (const auto& p : positions) {
    const long cx = std::lround(p.x / cell), cy = std::lround(p.y / cell), cz = std::lround(p.z / cell);
    int found = -1;
    for (long dx = -1; dx <= 1 && found < 0; ++dx)
      for (long dy = -1; dy <= 1 && found < 0; ++dy)
        for (long dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = grid.find({cx + dx, cy + dy, cz + dz});
          if (it == grid.end()) continue;
          for (int id : it->second)
            if (glm::length(welded[id] - p) < eps) {
              found = id;
              break;
            }
        }
    // The first corner of a group stands for it, and later ones are measured against that corner
    // only, so a chain of close corners does not merge into one.
    if (found < 0) {
      found = static_cast<int>(welded.size());
      welded.push_back(p);
      grid[{cx, cy, cz}].push_back(found);
    }
    ids.push_back(found);
  }
  return ids;
}

// Signed volume with faces counter-clockwise seen from outside: positive for a closed mesh facing out.
inline double SignedVolume(const cr::Mesh& m) {
  double v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const auto& a = m.positions[m.indices[t]];
    const auto& b = m.positions[m.indices[t + 1]];
    const auto& c = m.positions[m.indices[t + 2]];
    // Adds the signed tetrahedron from the origin to the triangle; c comes before b because the
    // frame is left-handed. On a cube from -1 to 1, the triangle (-1,-1,-1), (1,-1,-1), (1,1,-1)
    // adds 4/6, and twelve such triangles make 8.
    v += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(c), glm::dvec3(b))) / 6.0;
  }
  return v;
}

struct MeshCheck {
  bool closed = true;  // every edge has a partner running the other way
};

inline std::vector<std::string> MeshProblems(const cr::Mesh& m, MeshCheck check = {}) {
  std::vector<std::string> problems;
  const size_t n = m.positions.size();
  if (m.indices.empty()) problems.push_back("no triangles");
  if (m.indices.size() % 3) problems.push_back("index count not a multiple of 3");
  if (m.normals.size() != n) problems.push_back("normals not one per position");
  if (m.colors.size() != n) problems.push_back("colours not one per position");
  if (!m.uvs.empty() && m.uvs.size() != n) problems.push_back("uvs neither empty nor one per position");
  for (uint32_t i : m.indices)
    if (i >= n) return problems.push_back("index out of range"), problems;
  if (!problems.empty()) return problems;
  for (size_t i = 0; i < n; ++i) {
    const auto& p = m.positions[i];
    const auto& nn = m.normals[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return problems.push_back("a position is not finite"), problems;
    if (std::abs(glm::length(nn) - 1.f) > 1e-3f) return problems.push_back("a normal is not of unit length"), problems;
    const auto& c = m.colors[i];
    // Alpha is the share of light a vertex takes (0: it glows), so all of 0-1 is fine.
    if (c.r < 0 || c.g < 0 || c.b < 0 || c.a < 0 || c.r > 1 || c.g > 1 || c.b > 1 || c.a > 1)
      return problems.push_back("a colour is out of 0-1"), problems;
  }
  int against = 0, degenerate = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const auto& a = m.positions[m.indices[t]];
    const auto& b = m.positions[m.indices[t + 1]];
    const auto& c = m.positions[m.indices[t + 2]];
    // This length is twice the triangle's area. A sliver has no dependable facing, so it is
    // counted here and left out of the winding test.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) {
      ++degenerate;
      continue;
    }
    // The winding's own facing must agree with the stored normals.
    const cr::Vector3 faces = cr::FrontFaceNormal(a, b, c);
    if (glm::dot(faces, m.normals[m.indices[t]]) <= 0) ++against;
  }
  if (degenerate) problems.push_back(std::to_string(degenerate) + " degenerate triangles");
  if (against) problems.push_back(std::to_string(against) + " triangles wound against their normals");
  if (check.closed) {
    // Flat-shaded faces share no indices, so without welding their edges would all look open.
    const auto ids = WeldCorners(m.positions);
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        const int u = ids[m.indices[t + k]], v = ids[m.indices[t + (k + 1) % 3]];
        // Edges are stored with their direction; one whose ends welded together has no length and
        // needs no partner.
        if (u != v) ++edges[{u, v}];
      }
    int open = 0;
    for (const auto& [edge, count] : edges) {
      auto back = edges.find({edge.second, edge.first});
      // Counts must match, not just exist: two faces running u to v need two running v to u.
      if (back == edges.end() || back->second != count) ++open;
    }
    if (open) problems.push_back(std::to_string(open) + " edges without a partner running the other way");
    // A mesh turned inside out along with its normals passes every test above; only the sign of
    // the volume shows it. Zero fails too.
    if (!(SignedVolume(m) > 0)) problems.push_back("the volume is not positive: faces point inward");
  }
  return problems;
}

inline std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : "; ") + s;
  return out;
}

}  // namespace crtest
