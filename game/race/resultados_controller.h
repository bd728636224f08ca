#pragma once
// The standings screen: ranks the five racers, records the player's row for the podium, shows the
// championship achievement after the sixth race, and leads on to the next race or the podium. A single race
// ranks them in the order of that race; a tournament by championship points, with equal points going to the
// racer who finished ahead in the last race (and by racer id when no race is known), so a car that finished
// ahead never stands below one with the same points.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "game/race/pojo_corredores.h"
#include "game/race/race_order.h"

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
  cr::Ref<cr::GameObject> cabeceraPuntos;  // the points column's heading, hidden with the points (single race)

  std::array<PojoCorredores, 5> pc;  // the racers in id order
  int32_t i = 0;                     // the row being filled

  void Start() override;
  void Update() override;

  void next();
  void goInicio();
  void ocultar();
  void mostrarLogro(int n);

  // The five racers ranked by points, highest first; equal points in the order of `lastRace` (racer ids, first
  // place first; ids it lacks come after, in id order).
  static std::array<PojoCorredores, 5> Rank(std::array<PojoCorredores, 5> racers,
                                            const RaceOrder::Ids& lastRace = RaceOrder::kNone);
  // The five racers in the order of `race` alone (ids it lacks after, in id order).
  static std::array<PojoCorredores, 5> InRaceOrder(std::array<PojoCorredores, 5> racers, const RaceOrder::Ids& race);

 private:
  cr::Routine hideLogro();
};

void RegisterResultadosController(cr::TypeRegistry& types);
