#pragma once
// The autopilot: the opponents' Pilot driving the player's active vehicle by feeding the virtual axes
// "Vertical" (throttle, negative to brake and reverse) and "Horizontal" (steering), so the vehicle's own
// behaviours read only the axes, as they do from the keyboard or the on-screen pedals.
//
// Once a frame, while on, in whatever scene is active:
// - the vehicle is the active object tagged "Player" (looked for again when it goes inactive or away);
// - the racing line is the active object named "Waypoints" (at any depth) with at least three children
//   whose line passes nearest the vehicle: in the race scene only the chosen circuit is active, and its
//   road builder names its line so. A scene with a player's vehicle but no such object is logged once and
//   the vehicle is left alone;
// - it keeps off the cars of the scene's Traffic, times the scene's RoadHazards against the vehicle's clearance
//   (measured from its colliders as it drives) and never teleports the vehicle.
// Install it once per runtime; it follows the scenes as they change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/clearance.h"
#include "engine/ai/pilot.h"
#include "engine/core/object.h"

namespace cr {

class GameObject;
class Rigidbody;
class Scene;
class SceneContext;

class Autopilot {
 public:
  // Made for the scenes of `context` (it drives through the Input provided there) and hooked into the
  // program's frame end; it stops with the last shared owner.
  static std::shared_ptr<Autopilot> Install(SceneContext& context, std::vector<std::function<void()>>& frameEndHooks);
  explicit Autopilot(SceneContext& context);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  void SetOn(bool on);
  bool on() const { return on_; }
  // One frame of driving; Install calls it at every frame's end.
  void Tick();

  struct Status {
    bool on = false;
    std::string vehicle;  // "" while it has none
    std::string line;     // the waypoint container's path
    int laps = 0;
    float travelled = 0;  // metres along the line since it took the vehicle
    float lineLength = 0;
    float gap = 0;  // metres from the line
  };
  Status status() const;
  const Pilot& pilot() const { return pilot_; }

 private:
  void Release();
  bool FindVehicle(Scene& scene);
  bool FindLine(Scene& scene);
  void Feed(float vertical, float horizontal);

  SceneContext& context_;
  bool on_ = false;
  int vertical_ = 0, horizontal_ = 0;  // axis sources, 0 while none
  Ref<GameObject> vehicle_;
  Ref<Rigidbody> body_;
  Ref<GameObject> line_;
  const Scene* warnedScene_ = nullptr;  // the scene whose missing line was logged
  std::string warnedSceneName_;
  double nextSearch_ = 0;  // unscaled time of the next look for a vehicle
  Pilot pilot_;
  std::vector<Obstacle> others_;
  std::vector<const RoadHazard*> hazards_;
  ClearanceGauge clearance_;
};

}  // namespace cr
