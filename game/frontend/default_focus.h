#pragma once
// A screen's default button, the one carrying this: the keyboard and pad focus starts on it when the screen
// opens, so the first Enter or pad A presses it, as a player expects of a highlighted button. A screen with no
// obvious choice (the settings) has none: there the first press only shows the focus.
#include "engine/behaviour.h"

namespace cr {
class TypeRegistry;
}

class DefaultFocus : public cr::Behaviour {
 public:
  void Awake() override;
};

void RegisterDefaultFocus(cr::TypeRegistry& types);
