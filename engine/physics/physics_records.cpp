/*
 * Answers what one record's Bullet object stands for, and frees what that object held. The queries
 * branch on kind and downcast to the matching record type, so kind and actual type must agree. The
 * FreeShapes overrides leave the record empty, ready for a new build.
 */
#include "engine/physics/physics_records.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace cr {

bool PhysicsRecord::dynamic() const {
  if (kind != Kind::Body || bt == nullptr) return false;
  const Rigidbody* rb = static_cast<const BodyRecord*>(this)->rigidbody;
  return rb != nullptr && !rb->isKinematic();
}

bool PhysicsRecord::mover() const {
  if (!bt) return false;
  switch (kind) {
    case Kind::Body: {
      const Rigidbody* rb = static_cast<const BodyRecord*>(this)->rigidbody;
      return rb && rb->isKinematic();
    }
    case Kind::Static:
      return static_cast<const StaticRecord*>(this)->moving;
    default:
      return false;
  }
}

// Records of one collider ignore both numbers, since for a mesh the index is a triangle. In a body
// or group of three with no part given, index 2 is the last collider, and 3 or -1 gives null.
Collider* PhysicsRecord::ColliderAt(int partId, int index) const {
  if (colliders.empty()) return nullptr;
  if (kind != Kind::Body && kind != Kind::StaticGroup) return colliders[0];
  if (partId >= 0) {
    // A triangle of a mesh inside a compound: Bullet reports the triangle, not the child.
    for (Collider* c : colliders)
      if (dynamic_cast<MeshCollider*>(c)) return c;
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(colliders.size())) return nullptr;
  return colliders[static_cast<size_t>(index)];
}

Rigidbody* PhysicsRecord::attachedBody() const {
  switch (kind) {
    case Kind::Body:
      return static_cast<const BodyRecord*>(this)->rigidbody;
    case Kind::Trigger:
      return static_cast<const TriggerRecord*>(this)->rider;
    default:
      return nullptr;
  }
}

const Transform& PhysicsRecord::source() const {
  return kind == Kind::Body ? static_cast<const BodyRecord*>(this)->rigidbody->transform()
                            : colliders[0]->transform();
}

// comOffset is turned but not scaled: (1, 0, 0) on an object at (0, 5, 0) turned half round y
// gives (-1, 5, 0).
void PhysicsRecord::CentrePose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = source();
  rotation = t.rotation();
  position = t.position() + rotation * comOffset;
}

// Bullet's compound does not own its children, nor a mesh shape the view it reads, so each is
// deleted here, the views last.
void BodyRecord::FreeShapes() {
  delete shape;
  shape = nullptr;
  for (btCollisionShape* child : childShapes) delete child;
  childShapes.clear();
  for (auto& m : meshes) delete m->view;
  meshes.clear();
}

void SingleRecord::FreeShapes() {
  delete shape;
  shape = nullptr;
  if (mesh) delete mesh->view;
  mesh.reset();
}

void StaticRecord::FreeShapes() {
  SingleRecord::FreeShapes();
  grid.reset();
}

void StaticGroupRecord::FreeShapes() {
  for (btCollisionShape* child : childShapes) delete child;
  childShapes.clear();
  delete shape;
  shape = nullptr;
}

}  // namespace cr
