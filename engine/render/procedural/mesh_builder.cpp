/*
 * Collects flat-shaded polygons and whole meshes into one cr::Mesh. Triangle and the plain Face
 * lead to the Face with texture coordinates, which settles the corner order; Emit then writes the
 * loop as a fan with fresh vertices, so neighbouring faces share none. Append adds a ready mesh
 * instead. withUvs_ is the state they share: once a face or part brings texture coordinates, each
 * vertex emitted later gets one too.
 */
#include "engine/render/procedural/mesh_builder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace cr {

Vector3 FrontFaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  // A zero-area triangle has no direction, so up stands in and nothing divides by zero.
  const Vector3 n = glm::cross(c - a, b - a);
  const float len = glm::length(n);
  return len > 0 ? n / len : Vec3::up;
}

Matrix4 PartTransform(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
  return glm::translate(Matrix4(1.f), position) * glm::mat4_cast(EulerToQuaternion(eulerDegrees)) *
         glm::scale(Matrix4(1.f), scale);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& color, const Vector3& outward) {
  Face({a, b, c}, color, outward);
}

void MeshBuilder::Face(const std::vector<Vector3>& corners, const Color& color, const Vector3& outward) {
  Face(corners, {}, color, outward);
}

void MeshBuilder::Face(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs, const Color& color,
                       const Vector3& outward) {
  if (corners.size() < 3) return;
  if (!uvs.empty()) withUvs_ = true;
  // Order the loop so that its fan faces `outward`.
  std::vector<Vector3> loop = corners;
  std::vector<Vector2> loopUvs = uvs;
  Vector3 n = FrontFaceNormal(loop[0], loop[1], loop[2]);
  if (glm::dot(n, outward) < 0) {
    // Corner 0 stays put so the fan keeps its hub: a, b, c, d becomes a, d, c, b, with texture
    // coordinates moved alike.
    std::reverse(loop.begin() + 1, loop.end());
    if (!loopUvs.empty()) std::reverse(loopUvs.begin() + 1, loopUvs.end());
    n = -n;
  }
  // A bent polygon (a twisted quad) is cut into triangles that each keep their own normal.
  bool planar = true;
  for (size_t i = 2; i + 1 < loop.size(); ++i)
    if (glm::dot(FrontFaceNormal(loop[0], loop[i], loop[i + 1]), n) < 0.9999f) planar = false;
  if (!planar) {
    for (size_t i = 1; i + 1 < loop.size(); ++i) {
      std::vector<Vector3> tri = {loop[0], loop[i], loop[i + 1]};
      std::vector<Vector2> triUvs;
      if (!loopUvs.empty()) triUvs = {loopUvs[0], loopUvs[i], loopUvs[i + 1]};
      Emit(tri, triUvs, color, FrontFaceNormal(tri[0], tri[1], tri[2]));
    }
    return;
  }
  Emit(loop, loopUvs, color, n);
}

void MeshBuilder::Emit(const std::vector<Vector3>& loop, const std::vector<Vector2>& loopUvs, const Color& color,
                       const Vector3& n) {
  const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  for (size_t i = 0; i < loop.size(); ++i) {
    mesh_.positions.push_back(loop[i]);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(color);
    if (withUvs_) {
      // Vertices written before the first texture coordinates are filled with (0, 0), so each
      // coordinate lands at its own vertex's index.
      mesh_.uvs.resize(base + i, Vector2(0));
      mesh_.uvs.push_back(i < loopUvs.size() ? loopUvs[i] : Vector2(0));
    }
  }
  for (uint32_t i = 1; i + 1 < loop.size(); ++i) {
    mesh_.indices.push_back(base);
    mesh_.indices.push_back(base + i);
    mesh_.indices.push_back(base + i + 1);
  }
}

void MeshBuilder::Append(const Mesh& part, const Matrix4& transform) {
  const size_t firstIndex = mesh_.indices.size();
  const bool hadUvs = withUvs_ || !mesh_.uvs.empty();
  mesh_.Append(part, transform);
  if (!mesh_.uvs.empty() || hadUvs) withUvs_ = true;
  // An odd number of mirrored axes makes the determinant negative: scale (-1, 1, 1) gives -1 and
  // each appended triangle swaps two corners, while (-1, -1, 1) gives 1.
  if (glm::determinant(glm::mat3(transform)) < 0)
    for (size_t i = firstIndex; i + 2 < mesh_.indices.size(); i += 3)
      std::swap(mesh_.indices[i + 1], mesh_.indices[i + 2]);
}

}  // namespace cr
