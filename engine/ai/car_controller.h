#pragma once
// The opponents' driving controller: turns steering, throttle and brake inputs into the four wheels' steer
// angles and torques, with a top speed, anti-roll bars and downforce so the car corners flat on banked,
// rising and falling roads. It drives nothing by itself; the waypoint driver (or a test) sets its inputs.
// While it is switched off, and until its first input, it holds the car on its brakes.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace cr {

class Rigidbody;
class Transform;
class TypeRegistry;
class WheelCollider;

class CarController final : public Component {
 public:
  // Scene data.
  Ref<WheelCollider> wheelFrontLeft, wheelFrontRight, wheelRearLeft, wheelRearRight;
  // The wheel models, posed where their wheels are; each may be empty.
  Ref<Transform> modelFrontLeft, modelFrontRight, modelRearLeft, modelRearRight;
  // Whether the models roll with their wheels; off where a cosmetic behaviour spins tyres inside them.
  bool spinModels = true;
  float maxSteerAngle = 32;       // degrees, at a standstill
  float highSpeedSteerAngle = 9;  // degrees, at top speed
  float steerSpeed = 160;         // degrees per second the front wheels turn
  float motorTorque = 1600;       // newton-metres, shared by the two rear wheels
  float brakeTorque = 2400;       // newton-metres per wheel at full brake
  float holdBrakeTorque = 6000;   // per wheel while it holds the car still
  float topSpeed = 30;            // m/s
  float reverseSpeed = 6;         // m/s
  float downforce = 2.5f;         // newtons per (m/s)^2
  float antiRoll = 9000;          // newtons per unit of difference in suspension travel across an axle
  Vector3 centerOfMass{0, 0.3f, 0.05f};

  // Inputs, -1..1 / 0..1 / 0..1; `reverse` drives backwards.
  void SetInputs(float steer, float throttle, float brake, bool reverse = false);
  // The steering input that turns the car on an arc of this curvature (1/m, positive right) at its speed.
  float SteerForCurvature(float curvature) const;
  // Brakes on, no drive, wheels straight.
  void Hold();

  float steerInput() const { return steer_; }
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  bool reversing() const { return reverse_; }
  // Speed along the car's forward axis, m/s (negative backwards).
  float forwardSpeed() const;
  // Wheels on the ground.
  int groundedWheels() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void MeasureWheels();
  void AntiRoll(int left, int right, Rigidbody& body);
  void Upright(Rigidbody& body, int grounded);
  void PoseModel(int i, Transform* model, float dt);
  WheelCollider* Wheel(int i) const;
  float SteerRange(float speed) const;

  Ref<Rigidbody> body_;
  float steer_ = 0, throttle_ = 0, brake_ = 1;
  bool reverse_ = false;
  bool holding_ = true;
  float steerAngle_ = 0;
  float wheelbase_ = 2.6f;
  Quaternion rest_[4]{};  // each model's rotation relative to its wheel before the wheel turns
  float spin_[4]{};       // each model's roll, degrees
  // As of the last physics step: each wheel's suspension (0 compressed, 1 out or off the ground), its top.
  float extension_[4] = {1, 1, 1, 1};
  Vector3 top_[4]{};
};

void RegisterCarController(TypeRegistry& types);

}  // namespace cr
