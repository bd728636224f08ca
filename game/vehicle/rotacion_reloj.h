#pragma once
// Turns four wheel models to one absolute angle while an accelerate or brake button is held: the spin angle
// falls by 360 degrees a second with accelerate and rises as fast with brake. The held state is shared by every
// instance, so releasing a pedal stops them all, and creating one clears it.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class rotacion_reloj : public cr::Behaviour {
 public:
  // An accelerate or brake button is held; every rotacion_reloj spins its wheels while it is true. Shared
  // across the process; false at start (defined in game/state/shared_globals.cpp).
  static bool puedeGirar;

  // Scene data; each may be empty. Handled in this order.
  cr::Ref<cr::GameObject> ruedaTD, ruedaTI, ruedaDD, ruedaDI;

  void Awake() override;
  void Update() override;

  // Pedal handlers: accelerate pressed / released, brake pressed / released.
  void girar();
  void cancelGiro();
  void frenar();
  void cancelFrenar();

  bool reverse() const { return giroInverso; }
  float spinAngle() const { return z; }

 private:
  bool giroInverso = false;
  float z = 0, y = 0, x = 0;  // degrees, the Euler angles every wheel gets
};

void RegisterRotacionReloj(cr::TypeRegistry& types);
