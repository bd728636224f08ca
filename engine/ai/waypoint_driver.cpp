/*
 * Drives one car along its waypoints, one physics step at a time. Awake looks up the controller
 * and body, and Start gives the pilot its tuning and line. FixedUpdate then gathers the other
 * cars, the car's clearance and the nearby hazards, passes them to the pilot, and turns the
 * command it returns into controller inputs or a reset. Registration exposes the scene fields and
 * checks them with the same waypoint code that Start uses.
 */
#include "engine/ai/waypoint_driver.h"

#include <cmath>

#include "engine/ai/car_controller.h"
#include "engine/ai/road_hazard.h"
#include "engine/ai/skill.h"
#include "engine/ai/traffic.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_context.h"

namespace cr {

namespace {

constexpr float kSkillJitter = 0.05f;  // each race moves a driver's skill by up to this
constexpr float kLaneJitter = 0.6f;    // and its lane by up to this many metres
constexpr float kClearance = 4.5f;     // metres to the nearest car for a reset spot to count as free
constexpr float kHazardRadius = 200;   // metres around the car it asks for the road's hazards

CarState StateOf(const Transform& t, const Rigidbody& body) {
  CarState s;
  s.position = t.position();
  const Quaternion r = t.rotation();
  s.forward = r * Vec3::forward;
  s.right = r * Vec3::right;
  s.up = r * Vec3::up;
  s.velocity = body.velocity();
  return s;
}

}  // namespace

std::vector<Vector3> WaypointPositions(const GameObject& container) {
  std::vector<Vector3> points;
  points.reserve(container.children().size());
  for (const auto& child : container.children()) points.push_back(child->transform().position());
  return points;
}

void WaypointDriver::Awake() {
  // Start reads the controller's top speed, so these lookups have to come first.
  controller_ = GetComponent<CarController>();
  body_ = GetComponent<Rigidbody>();
}

void WaypointDriver::Start() {
  Random& random = context().random;
  // The sum may leave 0 to 1, as with skill 1 and a draw of 0.03; TuningForSkill clamps it.
  const float raceSkill = skill + random.Range(-kSkillJitter, kSkillJitter);
  const float topSpeed = controller_ ? controller_->topSpeed : 30.f;
  PilotTuning tuning = TuningForSkill(raceSkill, topSpeed, cornerGrip);
  tuning.laneHalfWidth = laneHalfWidth;
  // The lane is drawn after the skill, so swapping the two would give a driver different values
  // from the same random sequence.
  tuning.lineOffset = lineOffset + random.Range(-kLaneJitter, kLaneJitter);
  tuning.resetAfter = resetAfter;
  pilot_.SetTuning(tuning);
  if (GameObject* container = waypoints.Get())
    pilot_.SetLine(std::make_shared<RacingLine>(WaypointPositions(*container)));
}

void WaypointDriver::OnDisable() {
  if (CarController* c = controller_.Get()) c->Hold();
}

void WaypointDriver::FixedUpdate() {
  CarController* controller = controller_.Get();
  Rigidbody* body = body_.Get();
  // With the controller off nothing moves the car: the pilot would only judge itself stuck.
  if (!controller || !controller->isActiveAndEnabled() || !body || !pilot_.ready()) return;
  // others_ and hazards_ are members so that their storage is reused from step to step; their
  // contents are good for the current step only.
  scene().Service<Traffic>().Gather(&gameObject(), others_);
  const CarState car = StateOf(transform(), *body);
  clearance_.Sample(gameObject(), scene().Service<Physics>());
  pilot_.SetClearance(clearance_.value());
  // hazards_ holds plain pointers that it does not own, so it is refilled or emptied before every
  // Drive rather than left with the last step's entries.
  if (const RoadHazards* hazards = scene().FindService<RoadHazards>())
    hazards->Gather(car.position, kHazardRadius, hazards_);
  else
    hazards_.clear();
  const PilotCommand cmd = pilot_.Drive(car, others_, hazards_, context().time.time, context().time.deltaTime);
  // The command was worked out for the old position, so its inputs are dropped and the car is held
  // after the move.
  if (cmd.reset) {
    ResetOntoLine();
    controller->Hold();
    return;
  }
  // Going forward, the pilot's curvature is converted to steering by the controller; in reverse
  // its steer value is used as it is.
  const float steer = cmd.reverse ? cmd.steer : controller->SteerForCurvature(cmd.curvature);
  controller->SetInputs(steer, cmd.throttle, cmd.brake, cmd.reverse);
}

void WaypointDriver::ResetOntoLine(float back) {
  Rigidbody* body = body_.Get();
  if (!body || !pilot_.ready()) return;
  const RacingLine& line = *pilot_.line();
  // This method is public and may be called outside FixedUpdate, so the list of cars is gathered
  // afresh.
  scene().Service<Traffic>().Gather(&gameObject(), others_);
  // Back along the line until the spot is clear of the other cars.
  float at = pilot_.distance() - back;
  // With the default of 4 m, the spots tried lie 4, 10, 16 and so on up to 46 m back. If all eight
  // are taken, the car goes 52 m back without a test. A negative distance is fine, since the line
  // wraps it.
  for (int tries = 0; tries < 8; ++tries, at -= 6) {
    const Vector3 spot = line.PositionAt(at);
    bool clear = true;
    for (const Obstacle& o : others_) clear = clear && glm::distance(o.position, spot) > kClearance;
    if (clear) break;
  }
  // The ray starts 4 m above the line and is 10 m long, so it finds a surface down to 6 m below
  // the line. A miss, or a first hit on something with a rigidbody, leaves the spot at the line's
  // own height.
  Vector3 spot = line.PositionAt(at);
  // Onto the surface under the line, ignoring cars.
  if (auto hit = scene().Service<Physics>().Raycast(spot + Vec3::up * 4.f, Vec3::down, 10); hit && !hit->rigidbody())
    spot = hit->point;
  transform().SetPosition(spot + Vec3::up * 0.4f);
  transform().SetRotation(LookRotation(line.DirectionAt(at)));
  // Without this the car would carry its old speed and spin into the new pose.
  body->SetVelocity(Vector3(0));
  body->SetAngularVelocity(Vector3(0));
  pilot_.Relocate();
  ++resets_;
}

void RegisterWaypointDriver(TypeRegistry& types) {
  types.Register<WaypointDriver>("WaypointDriver")
      .CR_FIELD(waypoints)
      .CR_FIELD(skill)
      .CR_FIELD(cornerGrip)
      .CR_FIELD(laneHalfWidth)
      .CR_FIELD(lineOffset)
      .CR_FIELD(resetAfter)
      .Check([](const WaypointDriver& d, std::string& field) -> std::string {
        // The field name is set before each test so that a returned message belongs to it. An
        // empty message means the data passed, and the name is cleared for the last test, which
        // concerns the whole object.
        field = "waypoints";
        const GameObject* container = d.waypoints.Get();
        if (!container) return "an opponent needs a path: give the object whose children are its waypoints";
        // The constructor merges repeated points, so the count reported below is of distinct ones:
        // four children with two neighbours in one place count as 3.
        const RacingLine line(WaypointPositions(*container));
        if (container->children().empty())
          return "'" + container->name + "' has no children: the waypoint list is empty";
        if (!line.valid())
          return "'" + container->name + "' has " + std::to_string(line.size()) +
                 " distinct waypoints; a closed path needs at least 3";
        field = "skill";
        // Written as a negated range so that NaN is refused as well.
        if (!(d.skill >= 0 && d.skill <= 1)) return "must be from 0 to 1";
        field = "laneHalfWidth";
        if (!(d.laneHalfWidth >= 0)) return "must be 0 or more";
        field.clear();
        if (!d.GetComponent<CarController>()) return "needs a CarController on the same object";
        return "";
      });
}

}  // namespace cr
