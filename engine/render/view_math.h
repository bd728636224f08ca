#pragma once
// Camera math between the runtime's left-handed world (x right, y up, +z forward) and OpenGL's right-handed
// eye space (looking down -z). The conversion is one mirror of z in the view matrix; nothing else in the
// renderer needs to know.
#include <array>

#include "engine/core/math.h"

namespace cr {

// World to OpenGL eye space for a camera at `position` turned by `rotation` (scale plays no part).
Matrix4 ViewFromPose(const Vector3& position, const Quaternion& rotation);
// Eye space to OpenGL clip space; `fovYDegrees` is the vertical field of view.
Matrix4 PerspectiveGl(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// The six planes of a view-projection, for throwing away what the camera cannot see.
struct Frustum {
  std::array<Vector4, 6> planes;  // xyz inward normal, w distance; a point is inside when dot >= 0 for all
  static Frustum FromMatrix(const Matrix4& viewProjection);
  bool IntersectsSphere(const Vector3& centre, float radius) const;
};

}  // namespace cr
