/*
 * Turns stored driving inputs into wheel torques and steer angles at each physics step, then adds
 * body forces that keep the car level. SetInputs and Hold record what is wanted, and FixedUpdate
 * applies it, measures the suspension and uses those measurements for the anti-roll forces.
 * LateUpdate places the visible wheel models from the same measurements. Holding is the resting
 * state: it lasts from Awake, or from being disabled, until the next SetInputs.
 */
#include "engine/ai/car_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ai/traffic.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/presentation.h"
#include "engine/scene/scene_context.h"

namespace cr {

namespace {

constexpr float kRollingBrake = 40;       // newton-metres per wheel while coasting
constexpr float kDirectionChange = 1.0f;  // m/s the wrong way: brake before driving the other way
// The upright pull: angular accelerations per radian of lean (in the air, tipping) and per rad/s of tumble,
// with a car's roll inertia taken as this much per kilogram.
constexpr float kAirUpright = 4, kTippingUpright = 8, kUprightDamping = 2.5f, kInertiaPerMass = 0.35f;

}  // namespace

// The order front left, front right, rear left, rear right is shared by rest_, spin_, extension_
// and top_, so it must change in all of them together.
WheelCollider* CarController::Wheel(int i) const {
  switch (i) {
    case 0:
      return wheelFrontLeft.Get();
    case 1:
      return wheelFrontRight.Get();
    case 2:
      return wheelRearLeft.Get();
    default:
      return wheelRearRight.Get();
  }
}

void CarController::SetInputs(float steer, float throttle, float brake, bool reverse) {
  steer_ = std::clamp(steer, -1.f, 1.f);
  throttle_ = std::clamp(throttle, 0.f, 1.f);
  brake_ = std::clamp(brake, 0.f, 1.f);
  reverse_ = reverse;
  // Leaving this set would make the next FixedUpdate call Hold and wipe the inputs just stored.
  holding_ = false;
}

void CarController::Hold() {
  steer_ = throttle_ = 0;
  brake_ = 1;
  reverse_ = false;
  holding_ = true;
  // The torques are written at once, not left to FixedUpdate, because Hold also runs when the
  // component is being disabled. The steer angle isn't touched here; FixedUpdate swings it back to
  // straight.
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* w = Wheel(i)) {
      w->motorTorque = 0;
      w->brakeTorque = holdBrakeTorque;
    }
}

float CarController::SteerRange(float speed) const {
  // With the defaults, 15 m/s is half of top speed and gives 20.5 degrees, midway between 32 and
  // 9. Above top speed the range stays at 9.
  return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, std::min(1.f, std::fabs(speed) / topSpeed));
}

float CarController::SteerForCurvature(float curvature) const {
  // Treats the car as one front and one rear wheel on an arc. For a 20 m radius (curvature 0.05)
  // and a 2.6 m wheelbase, atan(0.13) is about 7.4 degrees, which at a standstill is an input of
  // 0.23 out of a range of 32.
  const float angle = std::atan(curvature * wheelbase_) * Mathf::Rad2Deg;
  const float range = SteerRange(forwardSpeed());
  return range > 0 ? std::clamp(angle / range, -1.f, 1.f) : 0.f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* body = body_.Get();
  return body ? glm::dot(body->velocity(), transform().forward()) : 0.f;
}

int CarController::groundedWheels() const {
  int n = 0;
  for (int i = 0; i < 4; ++i)
    if (const WheelCollider* w = Wheel(i); w && w->isGrounded()) ++n;
  return n;
}

void CarController::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (Rigidbody* body = body_.Get()) scene().Service<Traffic>().Add(*body);
  Hold();
}

void CarController::OnDestroy() {
  // The body may already be gone, and the scene may have no Traffic by now, so both are checked
  // before removal.
  if (Rigidbody* body = body_.Get())
    if (Traffic* traffic = scene().FindService<Traffic>()) traffic->Remove(*body);
}

void CarController::Start() {
  if (Rigidbody* body = body_.Get()) body->SetCenterOfMass(centerOfMass);
  Transform* models[4] = {modelFrontLeft.Get(), modelFrontRight.Get(), modelRearLeft.Get(), modelRearRight.Get()};
  if (Wheel(0) && Wheel(2)) {
    const Vector3 front = transform().InverseTransformPoint(Wheel(0)->transform().TransformPoint(Wheel(0)->center));
    const Vector3 rear = transform().InverseTransformPoint(Wheel(2)->transform().TransformPoint(Wheel(2)->center));
    // The distance is taken in the car's own frame and scaled to world size. The floor of 0.5
    // keeps steering usable if the wheels nearly coincide, and without both left wheels the
    // default of 2.6 stands.
    wheelbase_ = std::max(0.5f, std::fabs(front.z - rear.z) * std::fabs(transform().lossyScale().z));
  }
  // Only a wheel with no rev limit of its own is given one. A radius of 0.35 m at a top speed of
  // 30 gives 34.5 / 2.2 * 60, about 941 rpm.
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = Wheel(i);
    if (!w) continue;
    // This must be read before any steering or spin, since PoseModel multiplies it back on: with
    // no turn, the model returns to exactly its authored rotation.
    if (models[i]) rest_[i] = glm::inverse(w->transform().rotation()) * models[i]->rotation();
    // A rev limit a little above top speed, so full throttle cannot spin the wheels up without end.
    if (w->maxMotorRpm <= 0 && w->radius > 0)
      w->maxMotorRpm = topSpeed * 1.15f / (2 * Mathf::PI * w->radius * std::fabs(w->transform().lossyScale().y)) * 60;
  }
}

void CarController::OnEnable() {
  if (holding_) Hold();
}

// FixedUpdate no longer runs while disabled, so the last drive torque would otherwise stay on the
// wheels. The inputs are dropped too, and the driver must set them again after enabling.
void CarController::OnDisable() { Hold(); }

void CarController::FixedUpdate() {
  Rigidbody* body = body_.Get();
  WheelCollider *fl = Wheel(0), *fr = Wheel(1), *rl = Wheel(2), *rr = Wheel(3);
  // AntiRoll uses its wheels without checking them, so all four must exist beyond this point.
  if (!body || !fl || !fr || !rl || !rr) return;
  const float dt = context().time.deltaTime;
  const float v = forwardSpeed();
  // The full speed, sideways slip included, sets the downforce; the signed forward speed v decides
  // steering range and drive direction.
  const float speed = glm::length(body->velocity());

  const float range = SteerRange(v);
  // The wheels turn at a limited rate: at 160 degrees per second, a 0.02 s step moves them at most
  // 3.2 degrees.
  steerAngle_ = Mathf::MoveTowards(steerAngle_, holding_ ? 0.f : steer_ * range, steerSpeed * dt);
  fl->steerAngle = fr->steerAngle = steerAngle_;

  if (holding_) {
    Hold();
  } else {
    float drive = 0, brake = brake_ * brakeTorque;
    // Rolling back at 3 m/s with forward throttle counts as the wrong way, so the car brakes fully
    // until it is within 1 m/s and only then drives.
    const bool wrongWay = reverse_ ? v > kDirectionChange : v < -kDirectionChange;
    if (throttle_ > 0 && wrongWay) {
      brake = std::max(brake, brakeTorque);
    } else if (throttle_ > 0 && brake_ < 0.05f) {
      const float limit = reverse_ ? reverseSpeed : topSpeed;
      // Half of the torque goes to each rear wheel, 800 of 1600 at full throttle. At the speed
      // limit drive drops to zero without braking, so the car can still run faster downhill.
      if (std::fabs(v) < limit) drive = (reverse_ ? -1.f : 1.f) * motorTorque * 0.5f * throttle_;
    } else if (brake_ < 0.05f) {
      brake = kRollingBrake;
    }
    for (WheelCollider* w : {fl, fr}) w->motorTorque = 0, w->brakeTorque = brake;
    for (WheelCollider* w : {rl, rr}) w->motorTorque = drive, w->brakeTorque = brake;
  }

  // AntiRoll reads the extensions and wheel tops filled in here, so measuring has to come first.
  MeasureWheels();
  AntiRoll(0, 1, *body);
  AntiRoll(2, 3, *body);
  const int grounded = groundedWheels();
  // At 20 m/s the default is 2.5 * 400 = 1000 N. With fewer than two wheels down it is left out,
  // as it would push a flying or tipped car along its own down axis.
  if (grounded >= 2) body->AddForce(-transform().up() * downforce * speed * speed);
  if (grounded < 4) Upright(*body, grounded);
}

void CarController::Upright(Rigidbody& body, int grounded) {
  // In the air or up on two wheels, a damped pull toward the world's up keeps the car from landing on its
  // side or rolling over off a kerb; on four wheels the suspension and anti-roll bars do that job.
  const Vector3 up = transform().up();
  // The cross product is also the axis that turns the car's up toward the world's. The pull is
  // strongest at 90 degrees of lean and fades to nothing both upright and exactly upside down.
  const Vector3 lean = glm::cross(up, Vec3::up);  // length: sine of the lean
  const Vector3 w = body.angularVelocity();
  const Vector3 tumble = w - up * glm::dot(w, up);  // turning about the car's own up is steering, not tumbling
  const float stiffness = grounded == 0 ? kAirUpright : kTippingUpright;
  // Mass times the inertia factor turns an angular acceleration into a torque: a 1000 kg car lying
  // at 90 degrees in the air gets 4 * 1000 * 0.35 = 1400 newton-metres, less the damping.
  body.AddTorque((lean * stiffness - tumble * kUprightDamping) * body.mass() * kInertiaPerMass);
}

void CarController::MeasureWheels() {
  const Transform& car = transform();
  const Vector3 carPosition = car.position();
  const Quaternion carRotation = car.rotation();
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = Wheel(i);
    // Set before the early exits below, so a missing or airborne wheel counts as fully extended
    // instead of keeping its last value.
    extension_[i] = 1;
    if (!w) continue;
    const Transform& t = w->transform();
    // The wheels sit right below the car in its prefab: their poses follow from the car's in one step.
    const bool child = t.parent() == &car;
    top_[i] = child ? carPosition + carRotation * (t.localPosition() + t.localRotation() * (w->center * t.localScale()))
                    : t.TransformPoint(w->center);
    const Vector3 up = child ? carRotation * (t.localRotation() * Vec3::up) : t.up();
    WheelHit hit;
    if (!w->GetGroundHit(hit)) continue;
    const float scale = std::fabs(child ? t.localScale().y : t.lossyScale().y);
    const float travel = w->suspensionDistance * scale;
    if (!(travel > 0)) continue;
    // A contact 0.45 m below the wheel's top, with radius 0.35 and travel 0.2, gives (0.45 - 0.35)
    // / 0.2 = 0.5.
    extension_[i] = std::clamp((glm::dot(top_[i] - hit.point, up) - w->radius * scale) / travel, 0.f, 1.f);
  }
}

void CarController::AntiRoll(int left, int right, Rigidbody& body) {
  // The force is positive when the left side hangs further out, meaning the car leans right.
  // Extensions of 0.8 and 0.3 give 4500 N, pulling the left side down and pushing the right side
  // up.
  const float force = (extension_[left] - extension_[right]) * antiRoll;
  const Vector3 up = transform().up();
  // A wheel in the air has nothing to push against and gets no force; its extension of 1 still
  // adds to the force on the other side.
  if (Wheel(left)->isGrounded()) body.AddForceAtPosition(-up * force, top_[left]);
  if (Wheel(right)->isGrounded()) body.AddForceAtPosition(up * force, top_[right]);
}

void CarController::PoseModel(int i, Transform* model, float dt) {
  WheelCollider* wheel = Wheel(i);
  if (!wheel || !model) return;
  // One rpm is 6 degrees per second, so 300 rpm over 0.02 s adds 36 degrees. Wrapping at 360 keeps
  // the angle from growing and losing precision.
  if (spinModels) spin_[i] = Mathf::Repeat(spin_[i] + wheel->rpm() * 6 * dt, 360);
  const Transform& t = wheel->transform();
  // The model hangs below the wheel's top by the part of the travel now in use, as measured in the
  // last physics step.
  const Vector3 centre = wheel->center - Vec3::up * (extension_[i] * wheel->suspensionDistance);
  const Quaternion turn = EulerToQuaternion({spin_[i], wheel->steerAngle, 0});
  if (model->parent() == t.parent()) {
    // Siblings (as in the opponents' prefabs): all in the car's own frame, no walk up the scene.
    model->SetLocalPosition(t.localPosition() + t.localRotation() * (centre * t.localScale()));
    model->SetLocalRotation(t.localRotation() * turn * rest_[i]);
    return;
  }
  model->SetPosition(t.TransformPoint(centre));
  // The rightmost rotation applies first: the model's authored offset, then roll and steer, then
  // the wheel's own pose.
  model->SetRotation(t.rotation() * turn * rest_[i]);
}

void CarController::LateUpdate() {
  // The models are only seen; no wheel or body reads them.
  if (!DrawsFrames(context())) return;
  const float dt = context().time.deltaTime;
  PoseModel(0, modelFrontLeft.Get(), dt);
  PoseModel(1, modelFrontRight.Get(), dt);
  PoseModel(2, modelRearLeft.Get(), dt);
  PoseModel(3, modelRearRight.Get(), dt);
}

void RegisterCarController(TypeRegistry& types) {
  types.Register<CarController>("CarController")
      .CR_FIELD(wheelFrontLeft)
      .CR_FIELD(wheelFrontRight)
      .CR_FIELD(wheelRearLeft)
      .CR_FIELD(wheelRearRight)
      .CR_FIELD(modelFrontLeft)
      .CR_FIELD(modelFrontRight)
      .CR_FIELD(modelRearLeft)
      .CR_FIELD(modelRearRight)
      .CR_FIELD(spinModels)
      .CR_FIELD(maxSteerAngle)
      .CR_FIELD(highSpeedSteerAngle)
      .CR_FIELD(steerSpeed)
      .CR_FIELD(motorTorque)
      .CR_FIELD(brakeTorque)
      .CR_FIELD(holdBrakeTorque)
      .CR_FIELD(topSpeed)
      .CR_FIELD(reverseSpeed)
      .CR_FIELD(downforce)
      .CR_FIELD(antiRoll)
      .CR_FIELD(centerOfMass)
      .Check([](const CarController& c, std::string& field) -> std::string {
        // An empty result means the component is valid; otherwise the text says what is wrong and,
        // where one field is to blame, `field` names it.
        const std::pair<const char*, const Ref<WheelCollider>*> wheels[] = {{"wheelFrontLeft", &c.wheelFrontLeft},
                                                                            {"wheelFrontRight", &c.wheelFrontRight},
                                                                            {"wheelRearLeft", &c.wheelRearLeft},
                                                                            {"wheelRearRight", &c.wheelRearRight}};
        for (const auto& [name, wheel] : wheels)
          if (!*wheel) return field = name, "needs a WheelCollider (an object path)";
        if (!c.GetComponent<Rigidbody>()) return "needs a Rigidbody on the same object";
        // SteerRange divides by topSpeed. Written as a negated comparison, the test also rejects a
        // NaN.
        if (!(c.topSpeed > 0)) return field = "topSpeed", "must be above 0";
        return "";
      });
}

}  // namespace cr
