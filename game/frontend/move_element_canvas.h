#pragma once
// The pointer hand: while the element carrying this is enabled, the hand `clickHand` waits `tiempo` seconds,
// shows, and travels onto the element at `speed` canvas units per second of frame time; then again, every
// `tiempo` seconds. It guides a first-time player to the button that carries it.
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class MoveElementCanvas : public cr::Behaviour {
 public:
  cr::Ref<cr::GameObject> clickHand;
  float tiempo = 0;    // seconds of pause before each pass
  float speed = 1000;  // canvas units per second

  void OnEnable() override;
  void OnDisable() override;

  cr::Routine UIroutine(float time);

 private:
  cr::RoutineId routine_ = 0;
};

void RegisterMoveElementCanvas(cr::TypeRegistry& types);
