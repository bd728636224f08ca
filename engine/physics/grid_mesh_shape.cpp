/*
 * Answers box queries on a static triangle mesh from a flat x-z grid laid over the leaf boxes of
 * Bullet's quantized tree. The constructor lets Bullet build the tree; BuildGrid() then copies its
 * leaves and lists them per cell, provided the mesh format and TreeNests() allow it. A query
 * quantizes its box as the tree does, finds the cells it covers and reads the triangle corners
 * straight from the mesh's arrays. With no grid, or with a box over too many cells,
 * processAllTriangles() falls back to Bullet's walk and AnyTriangleMeets() answers true.
 */
#include "engine/physics/grid_mesh_shape.h"

#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

// The nodes the tree uses: the root's subtree (the array has room for one more).
int UsedNodes(btQuantizedBvh& tree) {
  const auto& nodes = tree.getQuantizedNodeArray();
  if (nodes.size() == 0) return 0;
  return nodes[0].isLeafNode() ? 1 : std::min(nodes[0].getEscapeIndex(), nodes.size());
}

// The wanted cell width along x and z; a mesh too long for kMostCellsAxis cells of this width gets
// wider ones.
constexpr float kCellMetres = 4;
constexpr int kMostCellsAxis = 1024;
constexpr int kMostCellsAsked = 64;  // a box over more cells than this walks the tree

bool Overlap(const uint16_t* alo, const uint16_t* ahi, const uint16_t* blo, const uint16_t* bhi) {
  // As Bullet's testQuantizedAabbAgainstQuantizedAabb.
  return !(alo[0] > bhi[0] || ahi[0] < blo[0] || alo[1] > bhi[1] || ahi[1] < blo[1] || alo[2] > bhi[2] ||
           ahi[2] < blo[2]);
}

}  // namespace

// The base constructor runs first, with quantization and tree building switched on, so
// getOptimizedBvh() has a tree to give when tree_ is set.
GridMeshShape::GridMeshShape(btStridingMeshInterface* view)
    : btBvhTriangleMeshShape(view, true, true), tree_(getOptimizedBvh()) {
  BuildGrid();
}

// The grid stands in for the walk only where the walk visits every leaf whose box meets the query's: each
// node's box holds its children's (Bullet builds them so; checked, not assumed), the traversal is the
// stackless one, and the mesh is one part of float vertices and int triangles, unscaled or scaled alike.
bool GridMeshShape::TreeNests() const {
  const auto& nodes = tree_->getQuantizedNodeArray();
  std::vector<int> open;  // the internal nodes whose subtree holds the node looked at
  const int used = UsedNodes(*tree_);
  // Nodes lie depth first, and an internal node's escape index is the size of its subtree: one at
  // 10 with escape index 5 covers 10 to 14 and is closed when i reaches 15. Comparing with the
  // nearest open node is enough, because that node was compared with its own parent.
  for (int i = 0; i < used; ++i) {
    while (!open.empty() && i >= open.back() + nodes[open.back()].getEscapeIndex()) open.pop_back();
    if (!open.empty()) {
      const btQuantizedBvhNode& up = nodes[open.back()];
      for (int a = 0; a < 3; ++a)
        if (nodes[i].m_quantizedAabbMin[a] < up.m_quantizedAabbMin[a] ||
            nodes[i].m_quantizedAabbMax[a] > up.m_quantizedAabbMax[a])
          return false;
    }
    if (!nodes[i].isLeafNode()) open.push_back(i);
  }
  return true;
}

void GridMeshShape::BuildGrid() {
  // Zero cells means no grid, so each early return below, even one halfway through the leaves,
  // leaves gridded() false.
  cellsX_ = cellsZ_ = 0;
  if (!tree_ || !tree_->isQuantized() || m_meshInterface->getNumSubParts() != 1) return;
  const unsigned char* vertexBase = nullptr;
  const unsigned char* indexBase = nullptr;
  int vertexCount = 0, faceCount = 0;
  PHY_ScalarType vertexType, indexType;
  m_meshInterface->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride_, &indexBase,
                                                    indexStride_, faceCount, indexType, 0);
  m_meshInterface->unLockReadOnlyVertexBase(0);
  if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER || !TreeNests()) return;
  // Later queries read through these pointers, long after the unlock, so the mesh's arrays must
  // stay in place while the shape is in use.
  positions_ = reinterpret_cast<const float*>(vertexBase);
  indices_ = reinterpret_cast<const int*>(indexBase);

  const auto& nodes = tree_->getQuantizedNodeArray();
  leaves_.clear();
  const int used = UsedNodes(*tree_);
  for (int i = 0; i < used; ++i) {
    const btQuantizedBvhNode& n = nodes[i];
    if (!n.isLeafNode()) continue;
    if (n.getPartId() != 0 || n.getTriangleIndex() < 0 || n.getTriangleIndex() >= faceCount) return;
    Leaf l;
    for (int a = 0; a < 3; ++a) l.lo[a] = n.m_quantizedAabbMin[a], l.hi[a] = n.m_quantizedAabbMax[a];
    l.triangle = n.getTriangleIndex();
    leaves_.push_back(l);
  }
  // Quantized units per metre along x and z.
  const unsigned short zero[3] = {0, 0, 0}, far[3] = {60000, 60000, 60000};
  // The distance between two known quantized values gives the scale of each axis: if 60000 units
  // span 600 m, that is 100 units per metre and a cell is 400 units wide. The 1e-6 floor keeps a
  // zero span from dividing by zero.
  const btVector3 span = tree_->unQuantize(far) - tree_->unQuantize(zero);
  const float perMetre[2] = {60000.f / std::max(span.x(), 1e-6f), 60000.f / std::max(span.z(), 1e-6f)};
  for (int a = 0; a < 2; ++a) {
    cellSize_[a] = std::max(1, static_cast<int>(kCellMetres * perMetre[a]));
    // At least 65536 / 1024 = 64 units, which caps an axis at 65535 / 64 + 1 = 1024 cells.
    cellSize_[a] = std::max(cellSize_[a], 65536 / kMostCellsAxis);
  }
  const int cellsX = 65535 / cellSize_[0] + 1, cellsZ = 65535 / cellSize_[1] + 1;

  // A leaf is listed in each cell its box touches. Counts become offsets: 2, 0 and 3 leaves give
  // starts 0, 2, 2 and 5, so cell c owns cellStart_[c] up to, not including, cellStart_[c + 1].
  // The extra entry closes the last cell's range.
  std::vector<uint32_t> count(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ) + 1, 0);
  auto forCells = [&](const Leaf& l, auto&& f) {
    for (int z = l.lo[2] / cellSize_[1]; z <= l.hi[2] / cellSize_[1]; ++z)
      for (int x = l.lo[0] / cellSize_[0]; x <= l.hi[0] / cellSize_[0]; ++x) f(static_cast<size_t>(z * cellsX + x));
  };
  for (const Leaf& l : leaves_) forCells(l, [&](size_t c) { ++count[c]; });
  cellStart_.assign(count.size(), 0);
  for (size_t c = 1; c < count.size(); ++c) cellStart_[c] = cellStart_[c - 1] + count[c - 1];
  cellLeaves_.assign(cellStart_.back(), 0);
  std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  // k rises, so each cell's list keeps the tree's order; the one-cell path of
  // processAllTriangles() relies on that.
  for (uint32_t k = 0; k < leaves_.size(); ++k) forCells(leaves_[k], [&](size_t c) { cellLeaves_[next[c]++] = k; });
  cellLowY_.assign(count.size() - 1, 65535);
  cellHighY_.assign(count.size() - 1, 0);
  for (size_t c = 0; c + 1 < count.size(); ++c)
    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
      const Leaf& l = leaves_[cellLeaves_[k]];
      cellLowY_[c] = std::min(cellLowY_[c], l.lo[1]);
      cellHighY_[c] = std::max(cellHighY_[c], l.hi[1]);
    }
  stamp_.assign(leaves_.size(), 0);
  query_ = 0;
  // Set last, since a positive cellsX_ is what turns gridded() on.
  cellsX_ = cellsX;
  cellsZ_ = cellsZ;
}

// The cells a quantized box covers; their number.
int GridMeshShape::Cells(const unsigned short* qlo, const unsigned short* qhi, int* x0, int* x1, int* z0,
                         int* z1) const {
  *x0 = std::min(qlo[0] / cellSize_[0], cellsX_ - 1), *x1 = std::min(qhi[0] / cellSize_[0], cellsX_ - 1);
  *z0 = std::min(qlo[2] / cellSize_[1], cellsZ_ - 1), *z1 = std::min(qhi[2] / cellSize_[1], cellsZ_ - 1);
  return (*x1 - *x0 + 1) * (*z1 - *z0 + 1);
}

// As Bullet's own node callback hands a triangle over: its vertices read from the mesh, last first.
void GridMeshShape::Corners(const Leaf& l, btVector3* corners) const {
  const btVector3& scaling = m_meshInterface->getScaling();
  // Both strides are in bytes, hence the byte pointers.
  const int* triangle = reinterpret_cast<const int*>(reinterpret_cast<const unsigned char*>(indices_) +
                                                     static_cast<size_t>(l.triangle) * indexStride_);
  for (int j = 2; j >= 0; --j) {
    const float* v = reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(positions_) +
                                                    static_cast<size_t>(triangle[j]) * vertexStride_);
    corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
  }
}

// HullOverMeshAlgorithm skips a pair on false, so every doubtful case has to come out as true.
bool GridMeshShape::AnyTriangleMeets(const btVector3& aabbMin, const btVector3& aabbMax) const {
  if (!gridded()) return true;
  unsigned short qlo[3], qhi[3];
  tree_->quantizeWithClamp(qlo, aabbMin, 0);
  tree_->quantizeWithClamp(qhi, aabbMax, 1);
  int x0, x1, z0, z1;
  if (Cells(qlo, qhi, &x0, &x1, &z0, &z1) > kMostCellsAsked) return true;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(z * cellsX_ + x);
      if (qlo[1] > cellHighY_[c] || qhi[1] < cellLowY_[c]) continue;
      for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const Leaf& l = leaves_[cellLeaves_[k]];
        // The quantized boxes are rounded outward, so this test only weeds out; the triangle's own
        // float box decides below.
        if (!Overlap(qlo, qhi, l.lo, l.hi)) continue;
        btVector3 corners[3];
        Corners(l, corners);
        bool apart = false;
        for (int a = 0; a < 3 && !apart; ++a) {
          const btScalar lo = std::min({corners[0][a], corners[1][a], corners[2][a]});
          const btScalar hi = std::max({corners[0][a], corners[1][a], corners[2][a]});
          // Strict comparisons: a triangle whose lowest x equals the query's highest x still
          // counts as meeting it.
          apart = lo > aabbMax[a] || hi < aabbMin[a];
        }
        if (!apart) return true;
      }
    }
  return false;
}

void GridMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
  if (!gridded()) {
    btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  unsigned short qlo[3], qhi[3];
  // The last argument rounds the minimum down and the maximum up, so the quantized box never
  // shrinks below the one asked for.
  tree_->quantizeWithClamp(qlo, aabbMin, 0);
  tree_->quantizeWithClamp(qhi, aabbMax, 1);
  int x0, x1, z0, z1;
  if (Cells(qlo, qhi, &x0, &x1, &z0, &z1) > kMostCellsAsked) {
    btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  auto report = [&](const Leaf& l) {
    btVector3 corners[3];
    Corners(l, corners);
    callback->processTriangle(corners, 0, l.triangle);
  };
  if (x0 == x1 && z0 == z1) {  // one cell, already in the tree's order
    const size_t c = static_cast<size_t>(z0 * cellsX_ + x0);
    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
      const Leaf& l = leaves_[cellLeaves_[k]];
      if (Overlap(qlo, qhi, l.lo, l.hi)) report(l);
    }
    return;
  }
  // A leaf across two cells is met twice; its stamp equals this query's number the second time and
  // it is passed over. When the counter wraps to 0 the stamps are cleared, or one left from long
  // ago could match and hide a leaf.
  if (++query_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    query_ = 1;
  }
  scratch_.clear();
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(z * cellsX_ + x);
      for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const uint32_t n = cellLeaves_[k];
        if (stamp_[n] == query_) continue;
        stamp_[n] = query_;
        if (Overlap(qlo, qhi, leaves_[n].lo, leaves_[n].hi)) scratch_.push_back(n);
      }
    }
  // The cells were visited row by row, but leaf numbers follow the tree, so sorting them restores
  // the order in which the walk would report.
  std::sort(scratch_.begin(), scratch_.end());
  for (uint32_t n : scratch_) report(leaves_[n]);
}

}  // namespace cr
