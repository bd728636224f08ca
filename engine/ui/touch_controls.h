#pragma once
// On-screen controls for touch and the mouse only (the driving arrows and pedals): shown while the player's
// last input was a pointer (or none yet), hidden after a key or a gamepad input, so they no longer cover the
// view of a keyboard or pad player. Hidden, every graphic below this object is fully transparent but still
// takes touches, so the next touch both shows them again and works the control it lands on.
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace cr {

class TouchControls final : public Component {
 public:
  bool shown() const { return !hiddenState_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Show();
  void Hide();

  struct Faded {
    Ref<Graphic> graphic;
    float alpha = 1;  // what to give back
  };
  std::vector<Faded> hidden_;
  bool hiddenState_ = false;
};

}  // namespace cr
