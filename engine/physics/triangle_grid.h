#pragma once
// Inside the physics: a plan-view grid over a static mesh's triangles, for the short rays a race casts every
// step (wheels, hover pads, the chase camera). A circuit's road triangles span the whole road across but only
// a couple of metres along it, so in a bend a point lies inside the bounding boxes of a dozen of them and a
// ray down the mesh's own tree tests them all; each cell here lists only the triangles that really overlap
// it. Rays whose plan extent covers too many cells are left to Bullet.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cr {

class TriangleGrid {
 public:
  // `positions`: x, y, z per vertex; `indices`: three per triangle; both in the mesh's own frame.
  void Build(const std::vector<float>& positions, const std::vector<int>& indices, float cell = 4);

  // Whether a segment (mesh frame) is short enough in plan for the grid to answer it.
  bool Answers(const Vector3& from, const Vector3& to) const;
  // The nearest hit of the segment from -> to before `fraction` (0..1 along it): true and `fraction`,
  // `normal` (unit, facing `from`) set when there is one. As Bullet's triangle ray test: both faces hit.
  bool Raycast(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const;

  size_t triangleCount() const { return triangles_.size(); }

 private:
  struct Triangle {
    Vector3 a, b, c;
    Vector3 n;  // cross(b - a, c - a), not unit
    float d;    // dot(a, n)
  };
  int CellX(float x) const;
  int CellZ(float z) const;

  std::vector<Triangle> triangles_;
  float cell_ = 4;
  Vector2 origin_{0, 0};
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> cellStart_;  // per cell, where its triangles begin in cellTriangles_ (one more at the end)
  std::vector<uint32_t> cellTriangles_;
  // Per triangle, the last ray that tested it, so a ray over several cells tests each triangle once.
  mutable std::vector<uint32_t> stamp_;
  mutable uint32_t ray_ = 0;
};

}  // namespace cr
