#pragma once
// A ray-cast wheel on a dynamic body (the nearest Rigidbody on its object or above it). Every physics step it
// casts from `center` down along its object's -y by suspensionDistance + radius, pushes the body off the
// ground with its spring and damper, and turns the slip of the tyre on the ground into forward and sideways
// forces limited by its friction curves and the load on it. The wheel's own object does not move: draw the wheel model
// where GetWorldPose says. Metres, newtons, newton-metres; steerAngle in degrees about the object's up axis.
#include "engine/core/math.h"
#include "engine/physics/wheel_friction.h"
#include "engine/scene/component.h"

namespace cr {

class Collider;
class PhysicsWorld;
struct BodyRecord;

struct WheelHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Vector3 forwardDir{0, 0, 1};
  Vector3 sidewaysDir{1, 0, 0};
  float force = 0;  // suspension load, newtons
  // Forward: negative while the tyre drives harder than the ground moves, positive while it brakes.
  // Sideways: positive while the tyre slides to its right. Both are zero off the ground.
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
};

class WheelCollider final : public Component {
 public:
  // Scene data.
  float radius = 0.5f;
  float suspensionDistance = 0.3f;  // suspension travel
  float spring = 35000;             // newtons per metre of compression
  float damper = 4500;              // newtons per metre per second of compression speed
  float mass = 20;                  // of the wheel; its spin inertia is mass x radius^2 / 2
  float wheelDampingRate = 0.25f;   // newton-metres per radian per second against the spin
  // Height above the ground contact at which the tyre forces push the body (lower tips it more).
  float forceAppPointDistance = 0;
  // The fastest spin that motorTorque can drive the wheel to, like an engine's rev limit (0: none). Without one
  // a torque far above the tyre's grip spins the wheel up without end.
  float maxMotorRpm = 0;
  Vector3 center{0, 0, 0};  // the wheel centre with the suspension fully compressed, local
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};

  // Written by the vehicle.
  float steerAngle = 0;
  float motorTorque = 0;
  float brakeTorque = 0;  // always against the spin

  // Read back, as of the last physics step.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The ground contact; false (and an all-zero hit) off the ground.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel model belongs: the centre after the suspension, turned by steering and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelSolver;
  PhysicsWorld* world_ = nullptr;
  BodyRecord* body_ = nullptr;
  int slot_ = -1;

  float rpm_ = 0;
  float omega_ = 0;      // spin, radians per second
  float spinAngle_ = 0;  // degrees, for the pose
  float extension_ = 0;  // centre below `center` along -up, metres
  bool grounded_ = false;
  WheelHit hit_;
  bool slidingForward_ = false, slidingSideways_ = false;
};

}  // namespace cr
