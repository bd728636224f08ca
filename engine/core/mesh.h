#pragma once
// Plain mesh data: what procedural builders produce, the renderer uploads and mesh colliders collide with.
// Triangles are listed by index, counter-clockwise seen from outside (front faces), in the object's local
// space (y up, +z forward).
// The renderer turns each triangle to face along its vertex normals when it uploads it, so normals decide
// which side is the front.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cr {

struct Mesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;   // one per position
  std::vector<Color> colors;      // one per position (vertex colours)
  std::vector<Vector2> uvs;       // optional: empty or one per position
  std::vector<uint32_t> indices;  // three per triangle

  size_t TriangleCount() const { return indices.size() / 3; }
  // Appends another mesh transformed by `transform`.
  void Append(const Mesh& other, const Matrix4& transform = Matrix4(1.f));
  // Bounds in local space.
  Vector3 BoundsMin() const;
  Vector3 BoundsMax() const;
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace cr
