#pragma once
// The main menu "Menu": new game, settings, achievements, and back to the title.
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class MenuController : public cr::Behaviour {
 public:
  void Start() override;
  void Update() override;  // the back key calls back

  void onNewGame();   // to the game-mode choice
  void onSettings();  // to the settings
  void onControls();  // to the achievements
  void back();        // to the title
};

void RegisterMenuController(cr::TypeRegistry& types);
