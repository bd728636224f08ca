#pragma once
// The scene's sun: a directional light shining along its object's forward, plus the ambient light that
// fills the shade. A scene without one gets a soft default from above.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class Light final : public Component {
 public:
  Color color{1.f, 0.96f, 0.88f, 1};
  float intensity = 1;
  Color ambientColor{0.42f, 0.46f, 0.55f, 1};

  // The direction the light travels (world space).
  Vector3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cr
