#pragma once
// The "GRAPHICS" button of the settings screen: shows the graphics mode in effect (the settings file's, or
// `--graphics` for this run) and steps it auto -> high -> low -> auto on each click (tap, mouse, Enter or the
// pad's A). The new mode applies from the next frame and is written to the player's settings at once.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class Text;
class TypeRegistry;
}  // namespace cr

class GraphicsRow : public cr::Behaviour {
 public:
  cr::Ref<cr::Text> label;  // "GRAPHICS: AUTO"

  void Start() override;
  void onGraphics();  // the next mode

 private:
  void Show();
};

void RegisterGraphicsRow(cr::TypeRegistry& types);
