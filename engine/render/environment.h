#pragma once
// The scene's sky and air: a gradient from the horizon to the top of the sky (and down to the ground
// below the horizon), and linear fog that fades distant geometry into the horizon.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class Environment final : public Component {
 public:
  Color skyColor{0.27f, 0.52f, 0.86f, 1};      // straight up
  Color horizonColor{0.78f, 0.87f, 0.95f, 1};  // at the horizon
  Color groundColor{0.45f, 0.50f, 0.46f, 1};   // straight down (seen below the horizon)
  bool fog = true;
  Color fogColor{0.78f, 0.87f, 0.95f, 1};
  float fogStartDistance = 60;
  float fogEndDistance = 400;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cr
