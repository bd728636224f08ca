/*
 * Each frame the last input device decides whether the graphics below this object keep their alpha
 * or lose it, with hidden_ carrying the old values from Hide to Show and hiddenState_ letting
 * Update call either one just on a change, since a second Hide in a row would record alphas that
 * are already zero.
 */
#include "engine/ui/touch_controls.h"

#include <functional>

#include "engine/runtime.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

void ForEachGraphic(GameObject& object, const std::function<void(Graphic&)>& visit) {
  for (Graphic* g : object.GetComponents<Graphic>()) visit(*g);
  for (const auto& child : object.children()) ForEachGraphic(*child, visit);
}

}  // namespace

void TouchControls::Update() {
  const InputDevice last = runtime().input.lastDevice();
  const bool wanted = last == InputDevice::None || last == InputDevice::Pointer;
  if (wanted && hiddenState_) Show();
  if (!wanted && !hiddenState_) Hide();
}

// Disabled, the controls are out of play anyway; they come back as they were drawn.
void TouchControls::OnDisable() { Show(); }

void TouchControls::Hide() {
  hiddenState_ = true;
  ForEachGraphic(gameObject(), [this](Graphic& g) {
    // A Ref, because the graphic may be gone by the time Show runs, which then skips it.
    hidden_.push_back({Ref<Graphic>(&g), g.color.a});
    g.color.a = 0;
  });
}

void TouchControls::Show() {
  hiddenState_ = false;
  for (const Faded& f : hidden_)
    if (Graphic* g = f.graphic.Get()) g->color.a = f.alpha;
  hidden_.clear();
}

}  // namespace cr
