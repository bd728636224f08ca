#pragma once
// Inside the physics: a static mesh's Bullet shape that answers "which triangles may touch this box" from a
// plan grid of its tree's leaf boxes instead of walking the tree. A car's hull asks it of the road and the
// ground every step; the tree of a long road is deep and its boxes are wide, and the walk was most of a
// step's collision cost. The grid gives the very triangles the walk would, in the walk's order, so contacts
// are the tree's to the last bit.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <cstdint>
#include <vector>

namespace cr {

class GridMeshShape final : public btBvhTriangleMeshShape {
 public:
  // Builds Bullet's tree, then the grid over its leaves. `view` outlives the shape (as for Bullet's own).
  explicit GridMeshShape(btStridingMeshInterface* view);

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

  // Whether box queries go to the grid (false when the tree is not one the grid can stand in for).
  bool gridded() const { return cellsX_ > 0; }
  // Whether any triangle's own box meets this one (mesh frame): what processAllTriangles would hand over and
  // its receiver keep. True as well when the grid cannot tell (not gridded, a box over many cells).
  bool AnyTriangleMeets(const btVector3& aabbMin, const btVector3& aabbMax) const;

 private:
  struct Leaf {
    uint16_t lo[3], hi[3];  // the tree's quantized box
    int triangle;
  };
  void BuildGrid();
  int Cells(const unsigned short* qlo, const unsigned short* qhi, int* x0, int* x1, int* z0, int* z1) const;
  void Corners(const Leaf& l, btVector3* corners) const;
  bool TreeNests() const;
  int CellOf(uint16_t q, int axis) const { return q / cellSize_[axis]; }

  btOptimizedBvh* tree_;
  std::vector<Leaf> leaves_;  // in the tree's order
  int cellSize_[2] = {1, 1};  // x and z, in quantized units
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<uint32_t> cellStart_;   // per cell, where its leaves begin in cellLeaves_ (one more at the end)
  std::vector<uint32_t> cellLeaves_;  // leaf numbers, each cell's in the tree's order
  std::vector<uint16_t> cellLowY_, cellHighY_;  // per cell, the lowest and highest of its leaves (quantized)
  const float* positions_ = nullptr;  // the mesh's vertices (x, y, z floats) and triangles (three ints)
  const int* indices_ = nullptr;
  int vertexStride_ = 0, indexStride_ = 0;
  mutable std::vector<uint32_t> scratch_;
  mutable std::vector<uint32_t> stamp_;
  mutable uint32_t query_ = 0;
};

}  // namespace cr
