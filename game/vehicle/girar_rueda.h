#pragma once
// Spins its own object about its own z axis at 360 degrees per second of game time (a wheel, for looks).
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class GirarRueda : public cr::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 360;

  void Awake() override;
  void Update() override;

  float spinAngle() const { return z; }

 private:
  float z = 0;  // spin angle, degrees
};

void RegisterGirarRueda(cr::TypeRegistry& types);
