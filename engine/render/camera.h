#pragma once
// A point of view. The enabled camera with the highest depth draws the scene (and carries the audio
// listener); the others wait.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;

  // World to OpenGL eye space (right-handed, looking down -z).
  Matrix4 ViewMatrix() const;
  // OpenGL clip space for a viewport of `aspect` = width / height.
  Matrix4 ProjectionMatrix(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cr
