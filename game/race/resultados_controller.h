#pragma once
// The standings screen: ranks the five racers by their championship points (ties keep id order, so the
// player stands above an opponent with the same points), records the player's row for the podium, shows the
// championship achievement after the sixth race, and leads on to the next race or the podium.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "game/race/pojo_corredores.h"

namespace cr {
class GameObject;
class Image;
class Text;
class TypeRegistry;
}  // namespace cr

class ResultadosController : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::Text> money;
  cr::Ref<cr::GameObject> emergente;        // the pop-up that the back key shows and hides
  cr::Ref<cr::GameObject> Logro;            // the championship achievement pop-up
  std::vector<cr::Ref<cr::Image>> nombres;  // each row's name picture, top row first
  std::vector<cr::Ref<cr::Image>> coches;   // each row's car picture
  std::vector<cr::SpritePtr> spnombres;     // name picture of each racer id
  std::vector<cr::SpritePtr> spcoches;      // player: entry GlobalVars.buggyElegido; opponent k: entry k
  // The player's vehicle pictures by vehicle index, where they differ from the opponents' cars; when given,
  // the player's row takes its picture from here instead of spcoches.
  std::vector<cr::SpritePtr> spvehiculos;
  std::vector<cr::Ref<cr::Text>> textos;  // each row's points

  std::array<PojoCorredores, 5> pc;  // the racers in id order
  int32_t i = 0;                     // the row being filled

  void Start() override;
  void Update() override;

  void next();
  void goInicio();
  void ocultar();
  void mostrarLogro(int n);

  // The five racers ranked by points, highest first; equal points keep id order.
  static std::array<PojoCorredores, 5> Rank(std::array<PojoCorredores, 5> racers);

 private:
  cr::Routine hideLogro();
};

void RegisterResultadosController(cr::TypeRegistry& types);
