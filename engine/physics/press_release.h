#pragma once
// Inside the physics: a dynamic body pressed by a moving (kinematic) piece against something else — a car
// under a container coming down onto the road — is squeezed out sideways instead. Neither side gives way to
// it, and left to the solver the piece wins: the body is pushed through the road's triangles and falls.
//
// `PressReleasingWorld` is Bullet's world with one step added between finding the contacts and solving them:
// for each such body, the piece's contacts are turned to push it across the support's normal, toward the
// piece's nearest side, at most `kSqueezeSpeed`, and without friction (the piece would drag it down).
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace cr {

class PressReleasingWorld : public btDiscreteDynamicsWorld {
 public:
  static constexpr float kSqueezeSpeed = 3;  // metres per second out from under the piece

  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& solverInfo) override;
};

// The step itself, on the contacts the dispatcher holds now; `dt` and `erp` are the solver's step time and
// contact error reduction (how much of a contact's overlap one step takes back).
void ReleasePresses(btDispatcher& dispatcher, float dt, float erp);

}  // namespace cr
