/*
 * Steers the player's vehicle by writing two virtual input axes once per frame. Each tick first
 * makes sure of a vehicle, then of a racing line near it, then hands the car's motion, the
 * traffic, the hazards and the measured clearance to the pilot, whose command becomes the axis
 * values. Vehicle, body, line and axis sources are kept between ticks and dropped together by
 * Release, while the pilot keeps its last line.
 */
#include "engine/ai/autopilot.h"

#include <limits>

#include "engine/ai/road_hazard.h"
#include "engine/ai/traffic.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_context.h"
#include "engine/scene/scene_manager.h"

namespace cr {

namespace {

constexpr double kSearchInterval = 0.5;  // seconds between looks for a vehicle while there is none
constexpr const char* kLineName = "Waypoints";
constexpr float kHazardRadius = 200;  // metres around the vehicle it asks for the road's hazards

std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Careful enough for any of the player's vehicles: they differ in grip and top speed, and it must never
// leave the road.
PilotTuning AutopilotTuning() {
  PilotTuning t;
  t.limits.topSpeed = 60;
  t.limits.lateralGrip = 6.5f;
  t.limits.braking = 5;
  t.limits.crestGrip = 5;
  t.steerResponse = 10;
  t.reactionTime = 0.4f;
  t.laneHalfWidth = 2.5f;
  // No waiting time reaches infinity, so the pilot's reset never comes due for the player's
  // vehicle.
  t.resetAfter = std::numeric_limits<float>::infinity();
  t.carLength = 3.2f;  // the longest of them (the hover car: 3 m) and a little
  return t;
}

}  // namespace

std::shared_ptr<Autopilot> Autopilot::Install(SceneContext& context,
                                              std::vector<std::function<void()>>& frameEndHooks) {
  auto autopilot = std::make_shared<Autopilot>(context);
  std::weak_ptr<Autopilot> weak = autopilot;
  // The hook holds only a weak pointer: a shared one would keep the autopilot alive as long as the
  // hook list. Once the last owner is gone the hook does nothing.
  frameEndHooks.push_back([weak] {
    if (auto a = weak.lock()) a->Tick();
  });
  return autopilot;
}

Autopilot::Autopilot(SceneContext& context) : context_(context) { pilot_.SetTuning(AutopilotTuning()); }

// Release may reach for the context's Input, so the context must outlive the autopilot.
Autopilot::~Autopilot() { Release(); }

void Autopilot::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (!on) Release();
}

// Gives the axes back and forgets the vehicle. Ids return to 0, so a second call removes nothing,
// and the next Feed makes new sources.
void Autopilot::Release() {
  if (vertical_) context_.Get<Input>().RemoveAxisSource(vertical_);
  if (horizontal_) context_.Get<Input>().RemoveAxisSource(horizontal_);
  vertical_ = horizontal_ = 0;
  vehicle_ = nullptr;
  body_ = nullptr;
  line_ = nullptr;
  clearance_ = ClearanceGauge();
}

void Autopilot::Feed(float vertical, float horizontal) {
  if (!vertical_) vertical_ = context_.Get<Input>().AddAxisSource("Vertical");
  if (!horizontal_) horizontal_ = context_.Get<Input>().AddAxisSource("Horizontal");
  context_.Get<Input>().SetAxisSource(vertical_, vertical);
  context_.Get<Input>().SetAxisSource(horizontal_, horizontal);
}

bool Autopilot::FindVehicle(Scene& scene) {
  GameObject* v = vehicle_.Get();
  // The tag is checked again each frame, so a vehicle that loses "Player" is let go even while it
  // stays active.
  if (v && v->activeInHierarchy() && v->CompareTag("Player") && body_) return true;
  if (v) Release();  // its vehicle went away: start afresh with the next
  // Unscaled time keeps the search going while the game's time is stopped. A search at 10.0 s that
  // finds nothing allows the next at 10.5 s.
  if (context_.time.unscaledTime < nextSearch_) return false;
  nextSearch_ = context_.time.unscaledTime + kSearchInterval;
  GameObject* found = scene.FindWithTag("Player");
  if (!found) return false;
  Rigidbody* body = found->GetComponent<Rigidbody>();
  if (!body) body = found->GetComponentInChildren<Rigidbody>();
  if (!body) return false;
  vehicle_ = found;
  body_ = body;
  return true;
}

bool Autopilot::FindLine(Scene& scene) {
  // The chosen line is kept while it stays active, even if another comes nearer, so the pilot
  // isn't moved between lines in mid-drive.
  if (GameObject* l = line_.Get(); l && l->activeInHierarchy()) return true;
  const Vector3 at = body_->transform().position();
  GameObject* best = nullptr;
  float bestGap = std::numeric_limits<float>::max();
  scene.ForEachObject([&](GameObject& o) {
    if (o.name != kLineName || !o.activeInHierarchy() || o.children().size() < 3) return;
    // A line is built for every candidate just to measure its gap, work that is repeated each
    // frame until one is found.
    const RacingLine candidate(WaypointPositions(o));
    if (!candidate.valid()) return;
    const float gap = candidate.Project(at).gap;
    if (gap < bestGap) bestGap = gap, best = &o;
  });
  if (!best) {
    // Both address and name are compared, because a new scene can be allocated where the old one
    // was.
    if (warnedScene_ != &scene || warnedSceneName_ != scene.name()) {
      warnedScene_ = &scene;
      warnedSceneName_ = scene.name();
      context_.log.Warning("autopilot: no active object named \"" + std::string(kLineName) +
                           "\" with three or more waypoints in scene '" + scene.name() + "'; the vehicle '" +
                           vehicle_->name + "' is left to the player");
    }
    return false;
  }
  line_ = best;
  pilot_.SetLine(std::make_shared<RacingLine>(WaypointPositions(*best)));
  context_.log.Info("autopilot: driving '" + vehicle_->name + "' along '" + PathOf(*best) + "'");
  return true;
}

void Autopilot::Tick() {
  if (!on_) return;
  Scene* scene = context_.Get<SceneManager>().activeScene();
  if (!scene || !FindVehicle(*scene) || !FindLine(*scene)) {
    // Without this the last throttle and steering would stay applied. Sources that don't exist yet
    // aren't created just to feed zeros.
    if (vertical_ || horizontal_) Feed(0, 0);
    return;
  }
  Rigidbody& body = *body_;
  const Transform& t = body.transform();
  CarState car;
  car.position = t.position();
  const Quaternion r = t.rotation();
  car.forward = r * Vec3::forward;
  car.right = r * Vec3::right;
  car.up = r * Vec3::up;
  car.velocity = body.velocity();
  scene->Service<Traffic>().Gather(vehicle_.Get(), others_);
  // Sampling comes before SetClearance so that the pilot judges this frame's hazards by this
  // frame's measurement.
  clearance_.Sample(*vehicle_, scene->Service<Physics>());
  pilot_.SetClearance(clearance_.value());
  // The list holds raw pointers, so it is cleared when the scene has no hazards rather than
  // carrying over those of an earlier frame.
  if (const RoadHazards* hazards = scene->FindService<RoadHazards>())
    hazards->Gather(car.position, kHazardRadius, hazards_);
  else
    hazards_.clear();
  const PilotCommand cmd = pilot_.Drive(car, others_, hazards_, context_.time.time, context_.time.deltaTime);
  // One axis carries both pedals: brake 0.6 with no throttle gives -0.6, and throttle 0.8 in
  // reverse gives -0.8. The brake is not read when reversing.
  const float vertical = cmd.reverse ? -cmd.throttle : cmd.throttle - cmd.brake;
  Feed(vertical, cmd.steer);
}

Autopilot::Status Autopilot::status() const {
  Status s;
  s.on = on_;
  if (const GameObject* v = vehicle_.Get()) s.vehicle = PathOf(*v);
  if (const GameObject* l = line_.Get()) s.line = PathOf(*l);
  // The pilot still has its old line after Release, so line_ is checked too; otherwise laps of a
  // dropped vehicle would be reported.
  if (pilot_.ready() && line_) {
    s.laps = pilot_.laps();
    s.travelled = pilot_.travelled();
    s.lineLength = pilot_.line()->length();
    s.gap = pilot_.gap();
  }
  return s;
}

}  // namespace cr
