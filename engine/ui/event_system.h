#pragma once
// The pointer event path of a scene's UI: down, drag, up and click on the topmost target under the pointer.
// Works headless: pointers are positions in screen pixels (origin top left, as windows report them).
//
// An event goes to the nearest object, from the hit graphic's upwards, that carries a live pointer handler
// (Button, EventTrigger, Slider, TouchAxisButton); every live handler on that object gets it. Each pointer id
// is followed on its own, so one finger can hold a pedal while another steers.
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace cr {

class Button;
class EventTrigger;

class EventSystem final : public SceneService {
 public:
  explicit EventSystem(Scene& scene);

  void PointerDown(int pointerId, Vector2 screenPos);
  void PointerMove(int pointerId, Vector2 screenPos);
  void PointerUp(int pointerId, Vector2 screenPos);

  // While set (a full-screen ad is up), the scene's UI gets no pointer events; only canvases marked
  // receivesWhileBlocked (the ad itself) still do. Blocking lifts every pointer that is down (an up without a
  // click), so a pedal held when the ad opens does not stay pressed.
  void SetBlocked(bool blocked);
  bool blocked() const { return blocked_; }

  // --- queries for the headless driver ---
  // The topmost raycast-target graphic under the point, or null.
  GameObject* Raycast(Vector2 screenPos) const;
  // Where a pointer down at the point would stop: the object whose handlers get it, or, when no handler is
  // at or above the hit graphic, that graphic's object (it swallows the event); null over empty screen.
  GameObject* HitTest(Vector2 screenPos) const;

  struct ButtonTarget {
    Ref<Button> button;
    Vector2 screenCentre;  // pixels, origin top left
  };
  // Buttons on active objects, enabled and interactable, in draw order (while blocked, only those that can
  // still be reached).
  std::vector<ButtonTarget> ClickTargets() const;

  struct PressTarget {
    Ref<EventTrigger> trigger;
    Vector2 screenCentre;
  };
  // Press/release bindings on active objects, enabled, in draw order.
  std::vector<PressTarget> PressTargets() const;

  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

  // Buttons on active objects and enabled, kept by the buttons themselves, in no order: a quick first look
  // (a driver waiting for a button) before the walk of the canvases that ClickTargets makes.
  void AddLiveButton(Button& button);
  void RemoveLiveButton(const Button& button);
  const std::vector<Ref<Button>>& liveButtons() const { return liveButtons_; }

 private:
  struct PointerState {
    Vector2 position;
    Ref<GameObject> pressed;  // the handler object that got the down
  };
  enum class Phase { Down, Drag, Up, Click };
  // The object whose handlers get an event at the point, or null.
  GameObject* Receiver(Vector2 screenPos) const;
  void Deliver(GameObject& target, Phase phase, int pointerId, Vector2 screenPos);
  void Release(int pointerId, Vector2 screenPos, bool allowClick);

  Scene& scene_;
  bool blocked_ = false;
  std::map<int, PointerState> pointers_;
  std::vector<Ref<Button>> liveButtons_;
};

}  // namespace cr
