#pragma once
// The clocks a frame sees. Game time is scaled by timeScale; UI and the driver run on unscaled time.
#include <cstdint>

namespace cr {

struct Time {
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  float timeScale = 1.f;
  // Scaled frame time; inside FixedUpdate it is the fixed step.
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = static_cast<float>(kFixedDeltaTime);
  // Game clock: scaled seconds since start; inside FixedUpdate it is the fixed clock.
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace cr
