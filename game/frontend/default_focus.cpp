/*
 * Hands the button on the same object to the scene's focus service in Awake; without a button the
 * focus stays unchanged.
 */
#include "game/frontend/default_focus.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_focus.h"

void DefaultFocus::Awake() {
  if (cr::Button* button = GetComponent<cr::Button>()) scene().Service<cr::UiFocus>().Focus(*button);
}

void RegisterDefaultFocus(cr::TypeRegistry& types) { types.Register<DefaultFocus>("DefaultFocus"); }
