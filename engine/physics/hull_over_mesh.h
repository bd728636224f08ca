#pragma once
// Inside the physics: the collision algorithm for a body's compound hull against a static triangle mesh.
// It is Bullet's own compound algorithm, but a step where the pair can do nothing returns at once: every
// child already has its algorithm, none holds a contact, and no triangle of the mesh comes near any child's
// box. Bullet would walk the same children and triangles and change nothing, so contacts and races are the
// same to the last bit; the walk was most of a step's collision cost (five cars over the road, the ground and
// the barriers, each a circuit wide, so the broadphase never parts them). It reads the hull's box from the
// compound's own: a compound changed in place must keep that box up to date (ours are built, never edited).
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace cr {

class GridMeshShape;

class HullOverMeshAlgorithm final : public btCompoundCollisionAlgorithm {
 public:
  struct CreateFunc;
  HullOverMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool isSwapped, CreateFunc& maker)
      : btCompoundCollisionAlgorithm(ci, body0, body1, isSwapped), maker_(maker) {}

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  // For the dispatcher: compound first (`swapped` false) or mesh first. It counts its algorithms' steps.
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    long skipped = 0, passed = 0;  // steps returned at once, steps handed to Bullet
  };

 private:
  bool NothingToDo(const btCollisionObjectWrapper* hull, const btCollisionObjectWrapper* mesh,
                   const btManifoldResult& result);

  CreateFunc& maker_;
  btManifoldArray manifolds_;  // scratch for NothingToDo
  // The mesh last seen: its grid (null when it has none) and, for its pose, its box.
  const btCollisionShape* meshShape_ = nullptr;
  const GridMeshShape* grid_ = nullptr;
  // Plain numbers, not Bullet's aligned types: the dispatcher's pool promises no alignment past its own.
  btScalar meshPose_[12] = {};  // basis rows, then origin
  btScalar meshLo_[3] = {}, meshHi_[3] = {};
  bool poseKnown_ = false;
  bool meshAtOrigin_ = false;
};

}  // namespace cr
