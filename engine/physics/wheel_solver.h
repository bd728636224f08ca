#pragma once
// Inside the physics: the wheels of each dynamic body before the world step. Per wheel a suspension ray and
// spring; then a few passes over the body's grounded wheels that find the tyre impulses which would stop the
// contact patches sliding, each capped by the load times the friction curve (a friction ellipse joins the
// forward and sideways caps), and the end-stop impulses of wheels pressed past the end of their travel, which
// stop the wheel going into the ground like a solid contact. A tyre that needs more than its cap slides, and
// while it slides its cap follows the curve at its slip. Brakes act on the wheel's spin, so a hard brake locks
// the wheel and the tyre skids.
#include <vector>

#include "engine/core/math.h"

class btRigidBody;

namespace cr {

class PhysicsWorld;
class WheelCollider;
struct BodyRecord;
struct PhysicsRecord;

class WheelSolver {
 public:
  explicit WheelSolver(PhysicsWorld& world) : world_(world) {}
  void Step(float dt);

 private:
  // The body as the tyres see it: the velocities this step will end with so far.
  struct BodyState {
    btRigidBody* body;
    float invMass;
    Vector3 linearFactor, angularFactor;
    glm::mat3 invInertia;  // world
    Vector3 com;
    Vector3 v, w;
    // The impulse along `dir` at `arm` (from the centre of mass) that changes the point's speed along `dir` by 1.
    float Denominator(const Vector3& dir, const Vector3& arm) const;
    void Push(const Vector3& impulse, const Vector3& arm);
    Vector3 PointVelocity(const Vector3& arm) const { return v + glm::cross(w, arm); }
  };
  struct Contact {
    WheelCollider* wheel;
    PhysicsRecord* ground;
    Vector3 point;        // where the tyre forces act
    Vector3 groundPoint;  // the hit
    Vector3 forward, sideways, normal;
    Vector3 up;  // the strut's
    Vector3 groundVelocity;
    float load;         // newtons
    float loadImpulse;  // the spring's over this step
    float radius, inertia;
    float muForward, muSideways;
    float limitBrake;  // impulse for this step
    float forwardImpulse, sidewaysImpulse, brakeImpulse;
    // From the tyre at full compression to the ground (negative: pressed into it), and the end stop's impulse.
    float gap, stopImpulse;
    // What the passes reuse: the levers from the centre of mass and the impulses that change the patch's speed
    // by 1 (the body's inertia is the same all through the solve).
    Vector3 tyreArm, stopArm;
    float forwardDenominator, sidewaysDenominator, stopDenominator;
  };

  // A wheel's strut in the world this step.
  struct Strut {
    Quaternion rotation;
    Vector3 up;
    Vector3 top;  // the wheel centre at full compression
    float radius, travel, inertia;
  };

  void SolveBody(BodyRecord& body, float dt);
  BodyState Predict(BodyRecord& body, float dt) const;
  // Spin from the motor, the ray and the spring. Adds a contact for a grounded wheel.
  void Suspension(WheelCollider& wheel, BodyState& state, BodyRecord& body, float dt);
  // Suspension's phases.
  static Strut StrutOf(const WheelCollider& wheel);
  static void SpinUp(WheelCollider& wheel, float inertia, float dt);
  static void Airborne(WheelCollider& wheel, const Strut& strut, float brake);
  // The spring and damper's load (newtons), pushed onto the body at the contact's point.
  static float Spring(const WheelCollider& wheel, const Contact& c, float compression, BodyState& state, float dt);
  // The tyre's forward and sideways directions on the ground and its grip on each.
  static void TyreFrame(const WheelCollider& wheel, const Strut& strut, Contact& c);
  void EndStop(Contact& c, BodyState& state, float dt);
  void Brake(Contact& c);
  void Tyre(Contact& c, BodyState& state);
  void ApplyImpulses(const Contact& c, const BodyState& state, float dt);
  void ReportSlip(const Contact& c, const BodyState& state, float dt);

  PhysicsWorld& world_;
  std::vector<Contact> contacts_;
};

}  // namespace cr
