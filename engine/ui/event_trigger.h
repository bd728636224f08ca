#pragma once
// Press and release bindings (the pedals): onPointerDown when a pointer goes down on the element,
// onPointerUp when that pointer lifts, wherever it is by then.
#include "engine/scene/component.h"
#include "engine/scene/handler.h"
#include "engine/ui/pointer_handler.h"

namespace cr {

class EventTrigger final : public Component, public PointerHandler {
 public:
  HandlerList onPointerDown;
  HandlerList onPointerUp;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
};

}  // namespace cr
