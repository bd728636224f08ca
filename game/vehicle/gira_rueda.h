#pragma once
// Spins wheel models while a pedal is held, like GameController's own wheels but with a reverse spin as fast as
// the forward one. Does no race preparation.
#include <vector>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class giraRueda : public cr::Behaviour {
 public:
  std::vector<cr::Ref<cr::GameObject>> ruedas;  // scene data

  void Update() override;

  // Pedal handlers: accelerate pressed, brake pressed, either released.
  void acelera();
  void frena();
  void nada();

  bool spinning() const { return gira; }
  bool spinningBack() const { return girainverso; }

 private:
  bool gira = false;
  bool girainverso = false;
};

void RegisterGiraRueda(cr::TypeRegistry& types);
