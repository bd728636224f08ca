#pragma once
// The title screen "Inicio": the start button, and the exit dialog that the back key opens. Its confirm
// button counts down "3...", "2...", "1..." before it reads "YES", while `hueco_yes` covers it. Every launch
// starts here: it copies the saved sound and vibration switches into the shared globals and resets the ad
// manager's interstitial alternation.
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class GameObject;
class Text;
class TypeRegistry;
}  // namespace cr

class InicioController : public cr::Behaviour {
 public:
  cr::Ref<cr::GameObject> dialog_salida;  // the exit dialog
  bool mostrando = false;                 // the exit dialog is open
  cr::Ref<cr::Text> txt_yes;              // the confirm button's label
  cr::Ref<cr::GameObject> hueco_yes;      // shown only while the countdown runs

  void Start() override;
  void Update() override;

  void comienzo();  // start: to the main menu
  void OnYes();     // confirm: close the dialog, then quit
  void OnNo();      // cancel: close the dialog and stop the countdown

  cr::Routine lanza_cuanta_atras();
};

void RegisterInicioController(cr::TypeRegistry& types);
