#pragma once
// Inside the physics: a body's rotation locks act about the body's own axes, so "lock z" stops a vehicle
// rolling about its own forward whichever way it heads, while it still pitches up slopes and yaws.
// The solver sees no inertia to turn about a locked axis, and any spin about one is taken out before and after
// each step (a body turning about another axis carries a fixed spin vector onto its locked axis).
#include <cstdint>

class btRigidBody;

namespace cr {

// `unlockedInvInertia`: the body's own inverse inertia (local diagonal) as built.
void ApplyRotationLocks(btRigidBody& body, uint8_t locks, float unlockedInvInertiaX, float unlockedInvInertiaY,
                        float unlockedInvInertiaZ);
// Removes the spin about the locked own axes.
void HoldRotationLocks(btRigidBody& body, uint8_t locks);

}  // namespace cr
