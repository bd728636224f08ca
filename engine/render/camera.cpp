/*
 * Derives the view and projection matrices from the camera's transform and fields.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/render/view_math.h"
#include "engine/scene/transform.h"

namespace cr {

Matrix4 Camera::ViewMatrix() const { return ViewFromPose(transform().position(), transform().rotation()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  constexpr float kWidest = 16.f / 9.f;  // the UI's reference shape
  float fov = fieldOfView;
  if (aspect > 0 && aspect < kWidest) {
    // Scaling the half-angle's tangent keeps the 16:9 width: 60 degrees at 4:3 becomes about 75.2.
    // A zero or negative aspect leaves the angle alone.
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * kWidest / aspect;
    fov = glm::degrees(2.f * std::atan(halfTan));
  }
  return PerspectiveGl(fov, aspect, nearClipPlane, farClipPlane);
}

}  // namespace cr
