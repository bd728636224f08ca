/*
 * Reverses the winding of triangles whose geometric normal points against the sum of their vertex
 * normals, in one pass over the index list.
 */
#include "engine/render/mesh_orientation.h"

#include <utility>

namespace cr {

void OrientTrianglesByNormals(const Mesh& mesh, std::vector<uint32_t>& indices) {
  const size_t count = mesh.positions.size();
  if (mesh.normals.size() < count) return;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    Vector3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Zero-area triangles and normals that cancel out give 0 and keep their order.
    if (glm::dot(face, normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
  }
}

}  // namespace cr
