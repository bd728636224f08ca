#pragma once
// Inside the physics: poses between the Transforms and Bullet. Before a step, what code moved is placed in
// Bullet (a static collider that code moves becomes kinematic) and the kinematic movers get the speed at which
// the frames moved them; after it, the dynamic bodies' poses go back to their Transforms.
#include <utility>
#include <vector>

#include "engine/physics/physics_records.h"

namespace cr {

class PhysicsWorld;
class StaticGroups;

class TransformSync {
 public:
  TransformSync(PhysicsWorld& world, StaticGroups& groups) : world_(world), groups_(groups) {}

  void BeforeStep();
  void AfterStep();
  // After each frame's Update: how far the movers went this frame.
  void AfterFrame(float dt);

 private:
  void PlaceFromTransform(PhysicsRecord& r);
  void WriteTransform(BodyRecord& r);
  // Puts a mover's place one step back along its frame motion, the speed Bullet gives what it meets.
  void BackdateMovers();

  PhysicsWorld& world_;
  StaticGroups& groups_;
  std::vector<std::pair<StaticGroupRecord*, size_t>> leaving_;  // grouped colliders that code moved
};

}  // namespace cr
