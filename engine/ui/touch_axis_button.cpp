/*
 * Feeds an input axis from a held button: pointers only change the holder set, and Update eases
 * the value and sends it. The axis source exists from OnEnable to OnDisable.
 */
#include "engine/ui/touch_axis_button.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_context.h"

namespace cr {

void TouchAxisButton::Attach() {
  sourceAxis_ = axisName;
  source_ = context().Get<Input>().AddAxisSource(axisName);
}

void TouchAxisButton::Detach() {
  context().Get<Input>().RemoveAxisSource(source_);
  source_ = 0;
}

void TouchAxisButton::OnEnable() {
  value_ = 0;
  holders_.clear();
  Attach();
}

void TouchAxisButton::OnDisable() {
  Detach();
  value_ = 0;
  holders_.clear();
}

void TouchAxisButton::Update() {
  // A renamed axis gets a new source; value_ carries over.
  if (axisName != sourceAxis_) {
    Detach();
    Attach();
  }
  float dt = context().time.unscaledDeltaTime;
  // At responseSpeed 3 and dt 0.1, a press moves 0 to 0.3 towards an axisValue of 1.
  if (held())
    value_ = Mathf::MoveTowards(value_, axisValue, responseSpeed * dt);
  else
    value_ = Mathf::MoveTowards(value_, 0.f, returnSpeed * dt);
  context().Get<Input>().SetAxisSource(source_, value_);
}

void TouchAxisButton::OnPointerDown(const PointerEvent& event) { holders_.insert(event.pointerId); }

void TouchAxisButton::OnPointerUp(const PointerEvent& event) { holders_.erase(event.pointerId); }

}  // namespace cr
