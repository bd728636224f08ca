/*
 * Builds camera matrices and tests spheres against the planes taken from them. PerspectiveGl times
 * ViewFromPose is the matrix Frustum::FromMatrix needs for world-space spheres.
 */
#include "engine/render/view_math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr {

Matrix4 ViewFromPose(const Vector3& position, const Quaternion& rotation) {
  Matrix4 cameraToWorld = glm::translate(Matrix4(1.f), position) * glm::mat4_cast(rotation);
  // The camera looks along its +z; OpenGL's eye looks along -z.
  return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 PerspectiveGl(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  if (aspect <= 0) aspect = 1;
  if (nearPlane <= 0) nearPlane = 0.01f;
  // Comes after the near plane is corrected: near 0 and far 0 become 0.01 and 1.01.
  if (farPlane <= nearPlane) farPlane = nearPlane + 1;
  float fov = Mathf::Clamp(fovYDegrees, 1.f, 179.f) * Mathf::Deg2Rad;
  return glm::perspectiveRH_NO(fov, aspect, nearPlane, farPlane);
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
  // Gribb-Hartmann: rows of the matrix combined give the clip planes.
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // Unit normals make dot plus w a true distance, which IntersectsSphere compares with the radius.
  for (auto& p : f.planes) p /= glm::length(Vector3(p));
  return f;
}

bool Frustum::IntersectsSphere(const Vector3& centre, float radius) const {
  // Errs towards keeping: a sphere just outside a corner of the frustum can still pass all six
  // tests.
  for (const auto& p : planes)
    if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace cr
