#include "engine/ai/car_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ai/traffic.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

constexpr float kRollingBrake = 40;       // newton-metres per wheel while coasting
constexpr float kDirectionChange = 1.0f;  // m/s the wrong way: brake before driving the other way

// How far the suspension is out: 0 fully compressed, 1 fully extended (also off the ground).
float Extension(const WheelCollider& w) {
  WheelHit hit;
  if (!w.GetGroundHit(hit)) return 1;
  const Transform& t = w.transform();
  const float scale = std::fabs(t.lossyScale().y);
  const float travel = w.suspensionDistance * scale;
  if (!(travel > 0)) return 0;
  const float out = glm::dot(t.TransformPoint(w.center) - hit.point, t.up()) - w.radius * scale;
  return std::clamp(out / travel, 0.f, 1.f);
}

}  // namespace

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
  holding_ = false;
}

void CarController::Hold() {
  steer_ = throttle_ = 0;
  brake_ = 1;
  reverse_ = false;
  holding_ = true;
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* w = Wheel(i)) {
      w->motorTorque = 0;
      w->brakeTorque = holdBrakeTorque;
    }
}

float CarController::SteerRange(float speed) const {
  return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, std::min(1.f, std::fabs(speed) / topSpeed));
}

float CarController::SteerForCurvature(float curvature) const {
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
  if (Rigidbody* body = body_.Get())
    if (Traffic* traffic = scene().FindService<Traffic>()) traffic->Remove(*body);
}

void CarController::Start() {
  if (Rigidbody* body = body_.Get()) body->SetCenterOfMass(centerOfMass);
  Transform* models[4] = {modelFrontLeft.Get(), modelFrontRight.Get(), modelRearLeft.Get(), modelRearRight.Get()};
  if (Wheel(0) && Wheel(2)) {
    const Vector3 front = transform().InverseTransformPoint(Wheel(0)->transform().TransformPoint(Wheel(0)->center));
    const Vector3 rear = transform().InverseTransformPoint(Wheel(2)->transform().TransformPoint(Wheel(2)->center));
    wheelbase_ = std::max(0.5f, std::fabs(front.z - rear.z) * std::fabs(transform().lossyScale().z));
  }
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = Wheel(i);
    if (!w) continue;
    if (models[i]) rest_[i] = glm::inverse(w->transform().rotation()) * models[i]->rotation();
    // A rev limit a little above top speed, so full throttle cannot spin the wheels up without end.
    if (w->maxMotorRpm <= 0 && w->radius > 0)
      w->maxMotorRpm = topSpeed * 1.15f / (2 * Mathf::PI * w->radius * std::fabs(w->transform().lossyScale().y)) * 60;
  }
}

void CarController::OnEnable() {
  if (holding_) Hold();
}

void CarController::OnDisable() { Hold(); }

void CarController::FixedUpdate() {
  Rigidbody* body = body_.Get();
  WheelCollider *fl = Wheel(0), *fr = Wheel(1), *rl = Wheel(2), *rr = Wheel(3);
  if (!body || !fl || !fr || !rl || !rr) return;
  const float dt = runtime().time.deltaTime;
  const float v = forwardSpeed();
  const float speed = glm::length(body->velocity());

  const float range = SteerRange(v);
  steerAngle_ = Mathf::MoveTowards(steerAngle_, holding_ ? 0.f : steer_ * range, steerSpeed * dt);
  fl->steerAngle = fr->steerAngle = steerAngle_;

  if (holding_) {
    Hold();
  } else {
    float drive = 0, brake = brake_ * brakeTorque;
    const bool wrongWay = reverse_ ? v > kDirectionChange : v < -kDirectionChange;
    if (throttle_ > 0 && wrongWay) {
      brake = std::max(brake, brakeTorque);
    } else if (throttle_ > 0 && brake_ < 0.05f) {
      const float limit = reverse_ ? reverseSpeed : topSpeed;
      if (std::fabs(v) < limit) drive = (reverse_ ? -1.f : 1.f) * motorTorque * 0.5f * throttle_;
    } else if (brake_ < 0.05f) {
      brake = kRollingBrake;
    }
    for (WheelCollider* w : {fl, fr}) w->motorTorque = 0, w->brakeTorque = brake;
    for (WheelCollider* w : {rl, rr}) w->motorTorque = drive, w->brakeTorque = brake;
  }

  AntiRoll(*fl, *fr, *body);
  AntiRoll(*rl, *rr, *body);
  if (groundedWheels() >= 2) body->AddForce(-transform().up() * downforce * speed * speed);
}

void CarController::AntiRoll(WheelCollider& left, WheelCollider& right, Rigidbody& body) {
  const float force = (Extension(left) - Extension(right)) * antiRoll;
  const Vector3 up = transform().up();
  if (left.isGrounded()) body.AddForceAtPosition(-up * force, left.transform().TransformPoint(left.center));
  if (right.isGrounded()) body.AddForceAtPosition(up * force, right.transform().TransformPoint(right.center));
}

void CarController::PoseModel(WheelCollider* wheel, Transform* model, const Quaternion& rest) {
  if (!wheel || !model) return;
  Vector3 position;
  Quaternion rotation;
  wheel->GetWorldPose(position, rotation);
  model->SetPosition(position);
  model->SetRotation(rotation * rest);
}

void CarController::LateUpdate() {
  PoseModel(Wheel(0), modelFrontLeft.Get(), rest_[0]);
  PoseModel(Wheel(1), modelFrontRight.Get(), rest_[1]);
  PoseModel(Wheel(2), modelRearLeft.Get(), rest_[2]);
  PoseModel(Wheel(3), modelRearRight.Get(), rest_[3]);
}

void RegisterCarController(TypeRegistry& types) {
  types.Register<CarController>("CarController")
      .Field("wheelFrontLeft", &CarController::wheelFrontLeft)
      .Field("wheelFrontRight", &CarController::wheelFrontRight)
      .Field("wheelRearLeft", &CarController::wheelRearLeft)
      .Field("wheelRearRight", &CarController::wheelRearRight)
      .Field("modelFrontLeft", &CarController::modelFrontLeft)
      .Field("modelFrontRight", &CarController::modelFrontRight)
      .Field("modelRearLeft", &CarController::modelRearLeft)
      .Field("modelRearRight", &CarController::modelRearRight)
      .Field("maxSteerAngle", &CarController::maxSteerAngle)
      .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .Field("steerSpeed", &CarController::steerSpeed)
      .Field("motorTorque", &CarController::motorTorque)
      .Field("brakeTorque", &CarController::brakeTorque)
      .Field("holdBrakeTorque", &CarController::holdBrakeTorque)
      .Field("topSpeed", &CarController::topSpeed)
      .Field("reverseSpeed", &CarController::reverseSpeed)
      .Field("downforce", &CarController::downforce)
      .Field("antiRoll", &CarController::antiRoll)
      .Field("centerOfMass", &CarController::centerOfMass)
      .Check([](const CarController& c, std::string& field) -> std::string {
        const std::pair<const char*, const Ref<WheelCollider>*> wheels[] = {{"wheelFrontLeft", &c.wheelFrontLeft},
                                                                            {"wheelFrontRight", &c.wheelFrontRight},
                                                                            {"wheelRearLeft", &c.wheelRearLeft},
                                                                            {"wheelRearRight", &c.wheelRearRight}};
        for (const auto& [name, wheel] : wheels)
          if (!*wheel) return field = name, "needs a WheelCollider (an object path)";
        if (!c.GetComponent<Rigidbody>()) return "needs a Rigidbody on the same object";
        if (!(c.topSpeed > 0)) return field = "topSpeed", "must be above 0";
        return "";
      });
}

}  // namespace cr
