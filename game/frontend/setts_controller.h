#pragma once
// The settings screen "Settings": the sound and vibration switches, each an on or off picture. A switch
// changes the shared global and the save store at once (the store reaches the disk with its next save).
// The ghost car switch is the player's `ghost` setting, written to the settings file at once.
#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class Image;
class TypeRegistry;
}  // namespace cr

class KeyBindingsPage;

class SettsController : public cr::Behaviour {
 public:
  cr::Ref<cr::Image> sound;
  cr::Ref<cr::Image> vib;
  cr::SpritePtr soundON, soundOFF;
  cr::SpritePtr vibON, vibOFF;
  cr::Ref<cr::Image> ghost;
  cr::SpritePtr ghostON, ghostOFF;
  cr::Ref<KeyBindingsPage> controlsPage;  // the "Controls" page; the back key closes it first

  void Start() override;
  void Update() override;  // the back key calls onBack

  void onSound();
  void onVib();
  void onGhost();
  void onBack();  // to the main menu (with the Controls page open: closes the page, or cancels its wait)
};

void RegisterSettsController(cr::TypeRegistry& types);
