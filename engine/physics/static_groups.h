#pragma once
// Inside the physics: the scene's unmoving primitive colliders, gathered in one compound per material so that
// thousands of track pieces are a few objects to Bullet. A piece that code moves leaves its group for a record
// of its own (from then on kinematic); a group whose pieces change parent or scale is rebuilt.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/physics_records.h"

namespace cr {

class Collider;
class PhysicsWorld;
class Scene;

class StaticGroups {
 public:
  explicit StaticGroups(PhysicsWorld& world) : world_(world) {}

  // The group of the collider's material, made when it is the first of it.
  StaticGroupRecord& For(const Collider& c);
  void Build(StaticGroupRecord& g);
  // The group is being destroyed.
  void Forget(StaticGroupRecord& g);

  // The grouped colliders under a transform that code changed since the last look: those that moved are listed
  // in `leaving`; a group whose pieces changed parent or scale is marked to rebuild (returns whether any was).
  bool CheckMoved(Scene& scene, std::vector<std::pair<StaticGroupRecord*, size_t>>& leaving);
  // Code moved a grouped collider: from now on it has its own record and moves as a kinematic one.
  void Leave(StaticGroupRecord& g, size_t child);

 private:
  PhysicsWorld& world_;
  std::vector<StaticGroupRecord*> groups_;  // one per material
  // Every transform a group watches -> (group, link): a step looks only at the transforms that changed.
  std::unordered_map<const Transform*, std::vector<std::pair<StaticGroupRecord*, uint32_t>>> linkOf_;
  bool linksStale_ = false;
};

}  // namespace cr
