/*
 * Puts a lock mask into effect on a Bullet body. ApplyRotationLocks sets inertia and flags, then
 * calls HoldRotationLocks, which needs just the current pose and the mask and so can be repeated
 * on its own.
 */
#include "engine/physics/rotation_lock.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/rigidbody.h"

namespace cr {

void ApplyRotationLocks(btRigidBody& body, uint8_t locks, float x, float y, float z) {
  body.setAngularFactor(btVector3(1, 1, 1));
  // Zero inverse inertia means no torque can turn the axis. The unlocked values come from the
  // caller because these zeros overwrite the body's own.
  body.setInvInertiaDiagLocal(btVector3(locks & FreezeRotationX ? 0.f : x, locks & FreezeRotationY ? 0.f : y,
                                        locks & FreezeRotationZ ? 0.f : z));
  // The implicit gyroscopic term would solve for a spin the lock forbids.
  if (locks)
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else
    body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  body.updateInertiaTensor();
  HoldRotationLocks(body, locks);
}

void HoldRotationLocks(btRigidBody& body, uint8_t locks) {
  if (!locks) return;
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  btVector3 w = body.getAngularVelocity();
  for (int axis = 0; axis < 3; ++axis) {
    // Bit and basis column share an index: FreezeRotationZ is 1 << 2, column 2. Upright with z
    // locked, a spin of (1, 2, 3) becomes (1, 2, 0).
    if (!(locks & (1 << axis))) continue;
    const btVector3 a = basis.getColumn(axis);
    w -= a * w.dot(a);
  }
  body.setAngularVelocity(w);
}

}  // namespace cr
