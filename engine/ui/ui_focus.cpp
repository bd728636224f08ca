/*
 * Turns key strokes into focus moves and into pointer events on buttons. HandleKeys routes each
 * stroke to Move, Next, Press, Release or Cancel; the moves choose from a list that Targets builds
 * afresh each time, so no stale list survives a change of screen. Two handles are kept: focused_
 * is where the next press goes, and pressed_ is the button waiting for its release. A Press has to
 * be followed by Release or Cancel, or the button never gets its pointer-up.
 */
#include "engine/ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_axis_button.h"
#include "engine/ui/ui_raycast.h"

namespace cr {

namespace {

// Whether a tap at the element's centre would reach it: one under an open pop-up's backdrop cannot.
bool Reachable(const EventSystem& events, const Component& element) {
  // While a full-screen ad blocks the UI nothing is hit; the focus stays where it was.
  if (events.blocked()) return true;
  // With the UI unblocked, an element without a RectTransform has no centre to test and counts as
  // out of reach.
  const RectTransform* rect = element.GetComponent<RectTransform>();
  return rect && events.HitTest(rect->ScreenPixelRect().center()) == &element.gameObject();
}

// The buttons focus can reach: clickable, and not covered at their centre.
std::vector<EventSystem::ButtonTarget> Targets(Scene& scene) {
  EventSystem& events = scene.Service<EventSystem>();
  std::vector<EventSystem::ButtonTarget> targets = events.ClickTargets();
  // Erasing keeps the remaining targets in their order, which is the order Next steps through.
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
  const EventSystem* events = scene_.FindService<EventSystem>();
  return events && events->blocked();
}

// A button that is disabled or covered gives null here but stays in focused_, so the focus returns
// by itself once the button is usable again.
Button* UiFocus::focused() const {
  Button* b = focused_.Get();
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return nullptr;
  if (!Reachable(scene_.Service<EventSystem>(), *b)) return nullptr;
  return b;
}

bool UiFocus::DrivingControlsInPlay() const {
  const EventSystem& events = scene_.Service<EventSystem>();
  // Tested first because Reachable answers true for everything while the UI is blocked.
  if (events.blocked()) return false;
  for (Canvas* canvas : CanvasesInDrawOrder(scene_)) {
    bool found = false;
    ForEachInDrawOrder(*canvas, [&](GameObject& object, const RectPlacement&) {
      // The visit cannot be stopped midway, so after a find the remaining objects are passed over
      // cheaply.
      if (found) return;
      for (TouchAxisButton* control : object.GetComponents<TouchAxisButton>())
        if (control->isActiveAndEnabled() && Reachable(events, *control)) found = true;
    });
    if (found) return true;
  }
  return false;
}

void UiFocus::HandleKeys(const std::vector<KeyStroke>& strokes) {
  for (const KeyStroke& s : strokes) {
    const bool arrow = s.key == Key::Up || s.key == Key::Down || s.key == Key::Left || s.key == Key::Right;
    // Relies on the four pad directions lying together in Key, from PadUp to PadRight.
    const bool pad = s.key >= Key::PadUp && s.key <= Key::PadRight;
    if ((arrow || pad) && s.down) {
      // Drops just this stroke: Tab and Enter in the same frame still act while driving.
      if (DrivingControlsInPlay()) continue;
      static constexpr Vector2 kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};
      switch (s.key) {
        case Key::Up:
        case Key::PadUp:
          Move(kUp);
          break;
        case Key::Down:
        case Key::PadDown:
          Move(kDown);
          break;
        case Key::Left:
        case Key::PadLeft:
          Move(kLeft);
          break;
        // Right and PadRight: the test above lets no other key reach this case.
        default:
          Move(kRight);
          break;
      }
      continue;
    }
    switch (s.key) {
      case Key::Tab:
        if (s.down) Next(s.shift);  // repeats step on, as in any UI
        break;
      case Key::Return:
      case Key::PadA:
        // A held key repeats, but the button must see one press. Cancelled is tested before down,
        // so a cancelled stroke neither presses nor clicks.
        if (s.repeat) break;
        if (s.cancelled)
          Cancel();
        else
          s.down ? Press() : Release();
        break;
      default:
        break;
    }
  }
}

void UiFocus::Next(bool backwards) {
  if (Blocked()) return;
  auto targets = Targets(scene_);
  if (targets.empty()) return focused_.Reset();
  int n = static_cast<int>(targets.size());
  int i = IndexOf(targets, focused());
  // Adding n - 1 is a step back without going negative: with n = 4, back from 0 gives (0 + 3) % 4
  // = 3, and forward from 3 gives 0. With no focus it starts at the first button, or the last when
  // going backwards.
  i = i < 0 ? (backwards ? n - 1 : 0) : (i + (backwards ? n - 1 : 1)) % n;
  focused_ = targets[static_cast<size_t>(i)].button;
}

void UiFocus::Move(Vector2 direction) {
  if (Blocked()) return;
  auto targets = Targets(scene_);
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
    // The score is the distance along the direction plus twice the distance across it. Moving
    // right, a button at offset (100, 0) scores 100, while one at (60, 30) scores 60 + 2 * 30 =
    // 120 and loses, although it is nearer in a straight line.
    if (static_cast<int>(i) == from) continue;
    Vector2 d = targets[i].screenCentre - origin;
    float along = glm::dot(d, dir);
    // Also drops buttons level with this one, within a pixel.
    if (along <= 1.f) continue;  // not that way
    float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Straight ahead beats off to the side: sideways distance counts double.
    float score = along + 2.f * across;
    // Strictly less, so on a tie the earlier target wins.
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
  // Remembered apart from the focus, which may move before the key comes up; the pointer-up must
  // still go to this button.
  pressed_ = b;
  b->OnPointerDown(EventAt({}));
}

void UiFocus::Release() {
  Button* b = pressed_.Get();
  // Cleared before the callbacks, so a Release or Cancel made from inside them finds nothing
  // pressed.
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
