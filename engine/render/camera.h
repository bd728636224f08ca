#pragma once
// A point of view. The enabled camera with the highest depth draws the scene (and carries the audio
// listener); the others wait.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class Camera final : public Component {
 public:
  // Vertical, degrees, at 16:9 and wider. A narrower view (a 4:3 window) keeps the width a 16:9 view shows
  // and opens up in height instead, as the UI's canvas does, so the scene stays lined up with the UI.
  float fieldOfView = 60;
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
