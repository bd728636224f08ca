#include "engine/physics/hull_over_mesh.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/physics/grid_mesh_shape.h"

namespace cr {

namespace {

// Our boxes are computed apart from Bullet's; this much more either way keeps every decision on the safe side
// of Bullet's own (float rounding at a few kilometres is well under a millimetre).
constexpr btScalar kSlack = btScalar(0.01);

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  for (int a = 0; a < 3; ++a)
    if (lo[a] - kSlack <= outerLo[a] || hi[a] + kSlack >= outerHi[a]) return false;
  return true;
}

}  // namespace

btCollisionAlgorithm* HullOverMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullOverMeshAlgorithm));
  return new (mem) HullOverMeshAlgorithm(ci, body0, body1, m_swapped, *this);
}

void HullOverMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                             btManifoldResult* result) {
  const btCollisionObjectWrapper* hull = m_isSwapped ? body1 : body0;
  const btCollisionObjectWrapper* mesh = m_isSwapped ? body0 : body1;
  if (NothingToDo(hull, mesh, *result)) {
    ++maker_.skipped;
    return;
  }
  ++maker_.passed;
  btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
}

// What Bullet's compound step and its children's mesh steps would do, asked cheaply: any "no" sends the pair
// to Bullet. The hull's whole box (which holds every child's) must lie well inside the mesh's, else Bullet may
// drop a child's algorithm; and no triangle may meet it widened as a child's mesh step widens its search.
bool HullOverMeshAlgorithm::NothingToDo(const btCollisionObjectWrapper* hull, const btCollisionObjectWrapper* mesh,
                                        const btManifoldResult& result) {
  if (result.m_closestPointDistanceThreshold != 0 || gCompoundChildShapePairCallback) return false;
  const btCollisionShape* meshShape = mesh->getCollisionShape();
  if (meshShape != meshShape_) {
    meshShape_ = meshShape;
    grid_ = meshShape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ? dynamic_cast<const GridMeshShape*>(meshShape)
                                                                       : nullptr;
    poseKnown_ = false;
  }
  if (!grid_ || !grid_->gridded()) return false;
  const auto* compound = static_cast<const btCompoundShape*>(hull->getCollisionShape());
  if (compound->getUpdateRevision() != m_compoundShapeRevision) return false;
  const int children = m_childCollisionAlgorithms.size();
  if (children == 0 || children != compound->getNumChildShapes()) return false;
  for (int i = 0; i < children; ++i) {
    btCollisionAlgorithm* child = m_childCollisionAlgorithms[i];
    if (!child) return false;
    manifolds_.resize(0);
    child->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m)
      if (manifolds_[m]->getNumContacts() > 0) return false;
  }
  const btTransform& meshPose = mesh->getWorldTransform();
  btScalar pose[12];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) pose[r * 3 + c] = meshPose.getBasis()[r][c];
  for (int a = 0; a < 3; ++a) pose[9 + a] = meshPose.getOrigin()[a];
  if (!poseKnown_ || !std::equal(pose, pose + 12, meshPose_)) {  // a static mesh: once
    std::copy(pose, pose + 12, meshPose_);
    btVector3 meshLo, meshHi;
    grid_->getAabb(meshPose, meshLo, meshHi);
    for (int a = 0; a < 3; ++a) meshLo_[a] = meshLo[a], meshHi_[a] = meshHi[a];
    meshAtOrigin_ = meshPose == btTransform::getIdentity();
    poseKnown_ = true;
  }
  btVector3 lo, hi;
  compound->getAabb(hull->getWorldTransform(), lo, hi);
  if (!Inside(lo, hi, btVector3(meshLo_[0], meshLo_[1], meshLo_[2]), btVector3(meshHi_[0], meshHi_[1], meshHi_[2])))
    return false;
  if (!meshAtOrigin_) compound->getAabb(meshPose.inverse() * hull->getWorldTransform(), lo, hi);
  const btScalar widen = grid_->getMargin() + kSlack;
  const btVector3 w(widen, widen, widen);
  return !grid_->AnyTriangleMeets(lo - w, hi + w);
}

}  // namespace cr
