#pragma once
// The opponents' waypoint driver: follows the racing line given by a container object (its children, in
// order, a closed loop) and drives the car's CarController through the shared Pilot. It keeps off the other
// cars and the player's vehicle, times the scene's RoadHazards against its car's clearance, recovers when
// stuck or turned round, and, as a last resort, puts the car back on the line. Switched off, it leaves the car
// held on its brakes.
//
// `skill` (0-1) sets how it drives (engine/ai/skill.h); each race adds a little of the runtime's random to it
// and to its lane, so no two races run alike.
#include <memory>
#include <vector>

#include "engine/ai/clearance.h"
#include "engine/ai/pilot.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace cr {

class CarController;
class Rigidbody;
class TypeRegistry;

class WaypointDriver final : public Component {
 public:
  // Scene data.
  Ref<GameObject> waypoints;  // the container whose children are the line
  float skill = 0.5f;
  float cornerGrip = 9;     // m/s^2 sideways that the car holds
  float laneHalfWidth = 3;  // metres either side of the line it may use
  float lineOffset = 0;     // its own lane, metres right of the line
  float resetAfter = 12;    // seconds without progress before it is put back on the line

  const Pilot& pilot() const { return pilot_; }
  int laps() const { return pilot_.laps(); }
  int resets() const { return resets_; }
  // Puts the car on the line `back` metres behind where it is along it, facing along the line, at rest.
  void ResetOntoLine(float back = 4);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Ref<CarController> controller_;
  Ref<Rigidbody> body_;
  Pilot pilot_;
  std::vector<Obstacle> others_;
  std::vector<const RoadHazard*> hazards_;
  ClearanceGauge clearance_;
  int resets_ = 0;
};

// The waypoints of a container: its children's world positions in order.
std::vector<Vector3> WaypointPositions(const GameObject& container);

void RegisterWaypointDriver(TypeRegistry& types);

}  // namespace cr
