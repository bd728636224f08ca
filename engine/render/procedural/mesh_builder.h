#pragma once
// Builds a cr::Mesh face by face. Faces are flat-shaded (each has its own corners), which gives the game its
// low-poly look. Every face is given with the direction it faces (`outward`); the builder orders its corners
// to the runtime's convention: counter-clockwise seen from outside. In this left-handed frame (x right, y up,
// z forward) that means cross(b - a, c - a) points INTO the solid; FrontFaceNormal gives the outward normal.
#include <array>
#include <string>
#include <vector>

#include "engine/core/mesh.h"

namespace cr {

// The outward normal of a front face (a, b, c).
Vector3 FrontFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c);

// Translation, Euler rotation (degrees, z then x then y) and scale in one matrix.
Matrix4 PartTransform(const Vector3& position, const Vector3& eulerDegrees = Vec3::zero,
                      const Vector3& scale = Vec3::one);

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = "") { mesh_.name = std::move(name); }

  // A flat triangle facing `outward`.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& color, const Vector3& outward);
  // A flat convex polygon (corners in order around it, either way), fanned into triangles facing `outward`.
  void Face(const std::vector<Vector3>& corners, const Color& color, const Vector3& outward);
  // The same with texture coordinates per corner.
  void Face(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs, const Color& color,
            const Vector3& outward);

  // Another mesh placed by `transform`; a mirroring transform keeps the faces facing out.
  void Append(const Mesh& part, const Matrix4& transform = Matrix4(1.f));

  Mesh& mesh() { return mesh_; }
  Mesh Take() { return std::move(mesh_); }

 private:
  void Emit(const std::vector<Vector3>& loop, const std::vector<Vector2>& uvs, const Color& color,
            const Vector3& normal);
  Mesh mesh_;
  bool withUvs_ = false;
};

}  // namespace cr
