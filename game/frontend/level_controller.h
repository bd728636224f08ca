#pragma once
// The circuit carousel "LevelSelect": the shown circuit's name picture in the centre, arrows that slide the
// previous or next one in (wrapping round the game's circuits, game/state/game_facts.h), and the best time saved
// for the shown circuit.
// The choice goes to GlobalVars::circuito for the race and to "LevelID" so the carousel reopens on it.
//
// nombreCircuito: entries 0-2 are the name images that move; 3, 4 and 5 only lend their positions (the
// centre, left and right slots).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class GameObject;
class Image;
class Text;
class TypeRegistry;
}  // namespace cr

class LevelController : public cr::Behaviour {
 public:
  cr::Ref<cr::Text> time;                          // best time of the shown circuit
  std::vector<cr::SpritePtr> circuitos;            // name pictures, one per circuit
  std::vector<cr::Ref<cr::Image>> nombreCircuito;  // 3 name images, then the centre, left and right slots
  cr::Ref<cr::GameObject> flechaDer, flechaIzq;    // the arrow buttons
  int32_t pos = 0;                                 // the circuit shown

  void Start() override;
  void Update() override;  // the back key calls onBack

  void pulsaIzq();     // slide in the previous circuit
  void pulsaDer();     // slide in the next circuit
  void elegirLVL();    // to the garage
  void onBack();       // to the game-mode choice
  void loadCircuit();  // makes `pos` the chosen circuit

  cr::Routine moverDerToIzq();
  cr::Routine moverIzqToDer();

  // "--:--" for no record ("600"), else minutes and seconds ("09:59" for 599.9).
  static std::string BestTimeText(const std::string& stored);

 private:
  void loadData(int32_t num);
  void ShowArrows(bool shown);
  // Both slides: step -1 shows the previous circuit, +1 the next.
  cr::Routine Slide(int32_t step);

  bool sliding = false;  // a slide is under way: `pos` is the arriving circuit, not yet the chosen one
};

void RegisterLevelController(cr::TypeRegistry& types);
