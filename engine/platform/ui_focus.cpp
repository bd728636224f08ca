#include "engine/platform/ui_focus.h"

#include <cmath>
#include <limits>

#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace cr {

namespace {

// Whether a tap at the button's centre would reach it: a button under an open pop-up's backdrop cannot.
bool Reachable(const EventSystem& events, const Button& button) {
  // While a full-screen ad blocks the UI nothing is hit; the focus stays where it was.
  if (events.blocked()) return true;
  const RectTransform* rect = button.GetComponent<RectTransform>();
  return rect && events.HitTest(rect->ScreenPixelRect().center()) == &button.gameObject();
}

// The buttons focus can reach: clickable, and not covered at their centre.
std::vector<EventSystem::ButtonTarget> Targets(Runtime& runtime) {
  Scene* scene = runtime.activeScene();
  if (!scene) return {};
  EventSystem& events = scene->Service<EventSystem>();
  std::vector<EventSystem::ButtonTarget> targets = events.ClickTargets();
  std::erase_if(targets, [&](const EventSystem::ButtonTarget& t) {
    const Button* b = t.button.Get();
    return !b || !Reachable(events, *b);
  });
  return targets;
}

int IndexOf(const std::vector<EventSystem::ButtonTarget>& targets, const Button* button) {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].button.Get() == button) return static_cast<int>(i);
  return -1;
}

PointerEvent EventAt(Vector2 screen) {
  PointerEvent e;
  e.pointerId = UiFocus::kPointerId;
  e.screenPosition = screen;
  return e;
}

}  // namespace

bool UiFocus::Blocked() const {
  Scene* scene = runtime_.activeScene();
  return !scene || scene->Service<EventSystem>().blocked();
}

Button* UiFocus::focused() const {
  Button* b = focused_.Get();
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return nullptr;
  Scene* scene = runtime_.activeScene();
  if (!scene || !Reachable(scene->Service<EventSystem>(), *b)) return nullptr;
  return b;
}

void UiFocus::Next(bool backwards) {
  if (Blocked()) return;
  auto targets = Targets(runtime_);
  if (targets.empty()) return focused_.Reset();
  int n = static_cast<int>(targets.size());
  int i = IndexOf(targets, focused());
  i = i < 0 ? (backwards ? n - 1 : 0) : (i + (backwards ? n - 1 : 1)) % n;
  focused_ = targets[static_cast<size_t>(i)].button;
}

void UiFocus::Move(Vector2 direction) {
  if (Blocked()) return;
  auto targets = Targets(runtime_);
  int from = IndexOf(targets, focused());
  if (from < 0) {
    if (!targets.empty()) focused_ = targets.front().button;
    return;
  }
  const Vector2 origin = targets[static_cast<size_t>(from)].screenCentre;
  const Vector2 dir = glm::normalize(direction);
  float best = std::numeric_limits<float>::max();
  int chosen = -1;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (static_cast<int>(i) == from) continue;
    Vector2 d = targets[i].screenCentre - origin;
    float along = glm::dot(d, dir);
    if (along <= 1.f) continue;  // not that way
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Straight ahead beats off to the side: sideways distance counts double.
    float score = along + 2.f * across;
    if (score < best) best = score, chosen = static_cast<int>(i);
  }
  if (chosen >= 0) focused_ = targets[static_cast<size_t>(chosen)].button;
}

void UiFocus::Press() {
  if (Blocked()) return;
  Button* b = focused();
  if (!b) {
    Next();
    return;
  }
  pressed_ = b;
  b->OnPointerDown(EventAt({}));
}

void UiFocus::Release() {
  Button* b = pressed_.Get();
  pressed_.Reset();
  if (!b) return;
  b->OnPointerUp(EventAt({}));
  // The same rule as a pointer: only a button still there, on, and not covered by a blocking ad clicks.
  if (!Blocked() && b == focused()) b->OnPointerClick(EventAt({}));
}

void UiFocus::Cancel() {
  if (Button* b = pressed_.Get()) b->OnPointerUp(EventAt({}));
  pressed_.Reset();
}

}  // namespace cr
