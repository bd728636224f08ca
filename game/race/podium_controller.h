#pragma once
// The podium screen: the player's chosen vehicle, the picture of the player's final row in the standings, a
// message for a win or for any other place, and the way back to the title.
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class Image;
class TypeRegistry;
}  // namespace cr

class PodiumController : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::Image> mensaje;
  cr::Ref<cr::Image> posicion;
  std::vector<cr::SpritePtr> mensajes;             // 0: the player tops the table, 1: otherwise
  std::vector<cr::SpritePtr> posiciones;           // one per row, 0 to 4
  std::vector<cr::Ref<cr::GameObject>> vehiculos;  // the player's vehicles, indexed like GlobalVars.buggyElegido

  void Start() override;
  void Update() override;

  void back();
};

void RegisterPodiumController(cr::TypeRegistry& types);
