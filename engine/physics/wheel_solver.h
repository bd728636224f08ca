#pragma once
// Inside the physics: the wheels of each dynamic body before the world step. Per wheel a suspension ray and
// spring; then a few passes over the body's grounded wheels that find the tyre impulses which would stop the
// contact patches sliding, each capped by the load times the friction curve (a friction ellipse joins the
// forward and sideways caps). A tyre that needs more than its cap slides, and while it slides its cap follows
// the curve at its slip. Brakes act on the wheel's spin, so a hard brake locks the wheel and the tyre skids.
#include <vector>

#include "engine/core/math.h"

namespace cr {

class PhysicsWorld;
class WheelCollider;
struct PhysicsRecord;

class WheelSolver {
 public:
  explicit WheelSolver(PhysicsWorld& world) : world_(world) {}
  void Step(float dt);

 private:
  void SolveBody(PhysicsRecord& body, float dt);

  struct Contact {
    WheelCollider* wheel;
    PhysicsRecord* ground;
    Vector3 point;        // where the tyre forces act
    Vector3 groundPoint;  // the hit
    Vector3 forward, sideways, normal;
    Vector3 groundVelocity;
    float load;  // newtons
    float radius, inertia;
    float limitForward, limitSideways, limitBrake;  // impulses for this step
    float forwardImpulse, sidewaysImpulse, brakeImpulse;
  };
  PhysicsWorld& world_;
  std::vector<Contact> contacts_;
};

}  // namespace cr
