#pragma once
// Spins an opponent car's four wheel models all the time, in the direction of driving forward (angle
// falling, 360 degrees per second of game time), whatever the car's speed. Every wheel gets the same Euler
// angles: its holder's own x and z and its y - 90 (the wheel models stand at y -90 and spin about their z).
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class GirarRuedasIA : public cr::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 360;

  // Scene data; each may be empty. Handled in this order.
  cr::Ref<cr::GameObject> ruedaTD, ruedaTI, ruedaDD, ruedaDI;

  void Awake() override;
  void Update() override;

  float spinAngle() const { return z; }

 private:
  float z = 0, y = 0, x = 0;  // degrees; z is the spin
};

void RegisterGirarRuedasIA(cr::TypeRegistry& types);
