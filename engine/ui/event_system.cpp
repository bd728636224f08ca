/*
 * Turns raw pointer positions into down, drag, up and click calls on UI components. A down
 * raycasts for a receiver and remembers it per pointer id; drags and the up then go to that
 * remembered object, not to what lies under the pointer. The click follows the up only if a fresh
 * raycast finds the same receiver. Blocking narrows the raycast and ends the presses in progress.
 */
#include "engine/ui/event_system.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_raycast.h"

namespace cr {

namespace {

bool HasLiveHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
  return false;
}

// The receiver of an event that hit `hit`: the nearest object at or above it with a live handler.
GameObject* HandlerObjectFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (HasLiveHandler(*o)) return o;
  return nullptr;
}

// Walks the canvases and their elements in draw order and pairs each wanted, enabled T with its
// rect's centre in screen pixels. Target must be brace-initialisable from a Ref<T> and a Vector2.
template <class T, class Target>
std::vector<Target> CollectTargets(const Scene& scene, bool blocked, bool (*wanted)(const T&)) {
  std::vector<Target> out;
  for (Canvas* canvas : CanvasesInDrawOrder(scene, blocked)) {
    CanvasFrame frame = canvas->Frame();
    ForEachInDrawOrder(*canvas, [&](GameObject& object, const RectPlacement& placement) {
      for (T* element : object.GetComponents<T>())
        if (element->isActiveAndEnabled() && wanted(*element))
          out.push_back({Ref<T>(element), frame.ToScreen(placement.CanvasRect().center())});
    });
  }
  return out;
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

GameObject* EventSystem::Raycast(Vector2 screenPos) const { return RaycastTopmost(scene_, screenPos, blocked_); }

GameObject* EventSystem::Receiver(Vector2 screenPos) const { return HandlerObjectFor(Raycast(screenPos)); }

GameObject* EventSystem::HitTest(Vector2 screenPos) const {
  GameObject* hit = Raycast(screenPos);
  GameObject* receiver = HandlerObjectFor(hit);
  return receiver ? receiver : hit;
}

void EventSystem::Deliver(GameObject& target, Phase phase, int pointerId, Vector2 screenPos) {
  PointerEvent event;
  event.pointerId = pointerId;
  event.screenPosition = screenPos;
  const Canvas* canvas = target.GetComponentInParent<Canvas>();
  // With no canvas above, the default 1280x720 frame at scale 1 applies: screen (100, 20) becomes
  // canvas (100, 700).
  event.canvasPosition = (canvas ? canvas->Frame() : CanvasFrame{}).ToCanvas(screenPos);

  // Handlers run scene code that may switch components off or add new ones; take the list first.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target.components())
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    // Tested just before each call, since an earlier handler may have removed or disabled this
    // one. A component that is off misses its up too, which is why Button, Slider and
    // TouchAxisButton drop their holds in OnDisable.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(c);
    switch (phase) {
      case Phase::Down:
        handler->OnPointerDown(event);
        break;
      case Phase::Drag:
        handler->OnPointerDrag(event);
        break;
      case Phase::Up:
        handler->OnPointerUp(event);
        break;
      case Phase::Click:
        handler->OnPointerClick(event);
        break;
    }
  }
}

// While blocked the raycast sees only the canvases that still receive, so everything else gets nothing.
void EventSystem::PointerDown(int pointerId, Vector2 screenPos) {
  // A second down without an up (a lost event): finish the first press without a click.
  if (IsPointerDown(pointerId)) Release(pointerId, screenPos, false);
  GameObject* target = Receiver(screenPos);
  // Stored even when nothing was hit: the pointer then counts as down, but its moves and its up
  // reach no object. Stored before delivery, so handlers already see it as down.
  pointers_[pointerId] = {screenPos, Ref<GameObject>(target)};
  if (target) Deliver(*target, Phase::Down, pointerId, screenPos);
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPos) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;  // hovering: nothing reacts to it
  // Kept up to date for SetBlocked, which has no event position of its own and lifts the pointer
  // where it was last seen.
  it->second.position = screenPos;
  if (GameObject* pressed = it->second.pressed.Get()) Deliver(*pressed, Phase::Drag, pointerId, screenPos);
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPos) { Release(pointerId, screenPos, true); }

void EventSystem::Release(int pointerId, Vector2 screenPos, bool allowClick) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Ref<GameObject> pressed = it->second.pressed;
  // Erased before any handler runs, so a handler that calls back in finds the pointer already up
  // and cannot release it twice.
  pointers_.erase(it);
  if (GameObject* target = pressed.Get()) Deliver(*target, Phase::Up, pointerId, screenPos);
  if (!allowClick) return;
  // Looked up again because the up handlers may have destroyed the object. Receivers are compared,
  // not hit graphics, so pressing a button's icon and lifting over its background still clicks.
  GameObject* target = pressed.Get();
  if (target && Receiver(screenPos) == target) Deliver(*target, Phase::Click, pointerId, screenPos);
}

void EventSystem::SetBlocked(bool blocked) {
  if (blocked && !blocked_) {
    // Release erases from pointers_ and runs handlers, so the ids and positions are copied out
    // before the first call.
    std::vector<std::pair<int, Vector2>> down;
    for (const auto& [id, state] : pointers_) down.emplace_back(id, state.position);
    for (const auto& [id, position] : down) Release(id, position, false);
  }
  blocked_ = blocked;
}

void EventSystem::AddLiveButton(Button& button) {
  for (const Ref<Button>& b : liveButtons_)
    if (b.Get() == &button) return;
  liveButtons_.emplace_back(&button);
}

void EventSystem::RemoveLiveButton(const Button& button) {
  // Also sweeps out references whose button no longer exists.
  std::erase_if(liveButtons_, [&button](const Ref<Button>& b) { return !b || b.Get() == &button; });
}

std::vector<EventSystem::ButtonTarget> EventSystem::ClickTargets() const {
  return CollectTargets<Button, ButtonTarget>(scene_, blocked_, [](const Button& b) { return b.interactable; });
}

std::vector<EventSystem::PressTarget> EventSystem::PressTargets() const {
  return CollectTargets<EventTrigger, PressTarget>(scene_, blocked_, [](const EventTrigger&) { return true; });
}

}  // namespace cr
