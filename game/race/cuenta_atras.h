#pragma once
// The traffic light of the race start: four light states over the first seconds, the opponents held still
// until the last one and then released; in time trial the opponents are taken off the track.
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class Image;
class TypeRegistry;
}  // namespace cr

class CuentaAtras : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::Image> semaforo;
  cr::Ref<cr::GameObject> fondoCuentaAtras;
  // The opponent cars; entry i of all six is handled together, and coches1 sets how many entries count.
  std::vector<cr::Ref<cr::GameObject>> coches1, coches2, coches3, coches4, coches5, coches6;
  std::vector<cr::SpritePtr> colores;  // the four light states, in order

  void Awake() override;

 private:
  cr::Routine semaforoRoutine();
  void Show(int state);
  // Entry i of each of the six arrays (those that have one).
  template <class Fn>
  void ForEachEntry(size_t i, Fn fn);
  void Release(bool on);
};

void RegisterCuentaAtras(cr::TypeRegistry& types);
