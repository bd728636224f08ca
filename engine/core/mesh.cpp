/*
 * Merges one mesh into another and measures bounds. Append fills in missing normals and colours so
 * that each added position has both.
 */
#include "engine/core/mesh.h"

#include <algorithm>
#include <limits>

namespace cr {

void Mesh::Append(const Mesh& other, const Matrix4& transform) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale; it needs an invertible
  // transform.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vector3(transform * Vector4(other.positions[i], 1.f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : Vec3::up);
    colors.push_back(i < other.colors.size() ? other.colors[i] : Color{});
  }
  if (!uvs.empty() || !other.uvs.empty()) {
    // Earlier vertices without uvs get (0, 0), so the new uvs start at `base`.
    uvs.resize(base, Vector2(0));
    for (size_t i = 0; i < other.positions.size(); ++i) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2(0));
  }
  // With 100 positions already here, the other mesh's index 2 becomes 102.
  for (uint32_t idx : other.indices) indices.push_back(base + idx);
}

Vector3 Mesh::BoundsMin() const {
  if (positions.empty()) return Vec3::zero;
  Vector3 m(std::numeric_limits<float>::max());
  for (const auto& p : positions) m = glm::min(m, p);
  return m;
}

Vector3 Mesh::BoundsMax() const {
  if (positions.empty()) return Vec3::zero;
  Vector3 m(std::numeric_limits<float>::lowest());
  for (const auto& p : positions) m = glm::max(m, p);
  return m;
}

}  // namespace cr
