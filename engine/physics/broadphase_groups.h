#pragma once
// Inside the physics: broadphase groups, who may meet whom before any shape is tested. Static and kinematic
// things never meet each other, and two triggers never do.
namespace cr {

enum BroadphaseGroup : int {
  kStatic = 1,
  kDynamic = 2,
  kKinematic = 4,
  kStaticTrigger = 8,
  kBodyTrigger = 16,
  kEverything = 31,
};

}  // namespace cr
