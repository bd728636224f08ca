#pragma once
// On the race scene's "gamecontroller": prepares the race when the scene is created (banner hidden, the race
// counted toward an interstitial, finishing position reset, audio paused while sound is off, only the chosen
// vehicle active) and spins its wheel models while a pedal is held. `coches` is how the race controller reaches
// the chosen vehicle's camera switcher.
#include <vector>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class GameController : public cr::Behaviour {
 public:
  // Scene data.
  std::vector<cr::Ref<cr::GameObject>> coches;  // one per garage vehicle, indexed like GlobalVars::buggyElegido
  std::vector<cr::Ref<cr::GameObject>> ruedas;  // wheel models spun while a pedal is held

  void Awake() override;
  void Update() override;

  // Pedal handlers: accelerate pressed, brake pressed, either released.
  void acelera();
  void frena();
  void nada();

  bool spinning() const { return gira; }
  bool spinningBack() const { return girainverso; }
  // The vehicle that was activated (null if `coches` is empty).
  cr::GameObject* chosen() const;
  // The index into `coches` that the chosen vehicle was taken from: buggyElegido, or 0 when that was out of range.
  static int ChosenIndex(int buggyElegido, int count);

 private:
  bool gira = false;
  bool girainverso = false;
  int chosen_ = -1;
};

void RegisterGameController(cr::TypeRegistry& types);
