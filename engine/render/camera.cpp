#include "engine/render/camera.h"

#include "engine/render/view_math.h"
#include "engine/scene/transform.h"

namespace cr {

Matrix4 Camera::ViewMatrix() const { return ViewFromPose(transform().position(), transform().rotation()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  return PerspectiveGl(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

}  // namespace cr
