/*
 * Groups a mesh's triangles by grid cell with a counting sort, then wraps each occupied cell in a
 * bounding sphere. SplitIntoChunks picks the grid's fineness from triangle count and width, and
 * rewrites the index order in place; the chunks it returns are ranges in that new order, so the
 * two must be kept together. Corners and winding within a triangle are untouched.
 */
#include "engine/render/mesh_chunks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cr {

namespace {

MeshChunk Bound(const Mesh& mesh, const std::vector<uint32_t>& indices, uint32_t first, uint32_t count) {
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (uint32_t i = first; i < first + count; ++i) {
    lo = glm::min(lo, mesh.positions[indices[i]]);
    hi = glm::max(hi, mesh.positions[indices[i]]);
  }
  // The sphere sits at the box's centre but reaches just to the farthest vertex, which is often
  // less than the box's corner.
  MeshChunk c{first, count, (lo + hi) * 0.5f, 0};
  for (uint32_t i = first; i < first + count; ++i)
    c.radius = std::max(c.radius, glm::distance(c.centre, mesh.positions[indices[i]]));
  return c;
}

}  // namespace

std::vector<MeshChunk> SplitIntoChunks(const Mesh& mesh, std::vector<uint32_t>& indices) {
  const size_t triangles = indices.size() / 3;
  if (triangles == 0) return {};
  if (triangles <= kChunkTriangles) return {Bound(mesh, indices, 0, static_cast<uint32_t>(indices.size()))};

  // The grid lies across the two widest axes: a terrain's x and z, a road's length and width.
  Vector3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax(), extent = hi - lo;
  int axes[3] = {0, 1, 2};
  std::sort(axes, axes + 3, [&](int a, int b) { return extent[a] > extent[b]; });
  const int u = axes[0], v = axes[1];
  const int byCount = static_cast<int>(std::ceil(std::sqrt(double(triangles) / kChunkTriangles)));
  const int bySpan = static_cast<int>(std::ceil(extent[u] / kChunkSpan));
  const int most = std::max(1, static_cast<int>(std::sqrt(double(triangles) / kChunkMinTriangles)));
  // Cells along each axis. For 20000 triangles over 1000 m, byCount is 4, bySpan 7 and most 8,
  // giving 7; with few triangles `most` holds the span's wish back, but never below byCount.
  const int cells = std::max(byCount, std::min(bySpan, most));
  auto cellOf = [&](size_t t) {
    Vector3 c =
        (mesh.positions[indices[t * 3]] + mesh.positions[indices[t * 3 + 1]] + mesh.positions[indices[t * 3 + 2]]) /
        3.f;
    auto slot = [&](int axis) {
      float f = extent[axis] > 0 ? (c[axis] - lo[axis]) / extent[axis] : 0.f;
      // A flat axis puts everything in slot 0, and a centre on the far edge (f = 1) is pulled back
      // into the last cell.
      return std::clamp(static_cast<int>(f * cells), 0, cells - 1);
    };
    return slot(u) * cells + slot(v);
  };

  std::vector<int> cellOfTriangle(triangles);
  // Counts are stored one place along so the running sum yields starts: cells of 3, 0 and 2
  // triangles become 0, 3, 3, 5.
  std::vector<uint32_t> count(size_t(cells) * cells + 1, 0);
  for (size_t t = 0; t < triangles; ++t) ++count[size_t(cellOfTriangle[t] = cellOf(t)) + 1];
  for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];  // first triangle of each cell
  std::vector<uint32_t> sorted(triangles * 3);
  // Write positions that advance as triangles are placed, leaving `count` intact for the chunk
  // ranges below.
  std::vector<uint32_t> next(count.begin(), count.end() - 1);
  for (size_t t = 0; t < triangles; ++t) {
    uint32_t slot = next[size_t(cellOfTriangle[t])]++;
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(t * 3), 3,
                sorted.begin() + static_cast<std::ptrdiff_t>(slot) * 3);
  }
  indices.swap(sorted);

  std::vector<MeshChunk> chunks;
  // Empty cells make no chunk. In the example the third cell starts at index 9 and has 6 indices.
  for (size_t cell = 0; cell + 1 < count.size(); ++cell)
    if (count[cell + 1] > count[cell])
      chunks.push_back(Bound(mesh, indices, count[cell] * 3, (count[cell + 1] - count[cell]) * 3));
  return chunks;
}

}  // namespace cr
