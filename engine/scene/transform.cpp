/*
 * Derives world poses from local ones by walking up the parents, keeps the resulting matrix and
 * rotation in each transform, and turns world-space requests back into local values. The world
 * setters, Rotate, Translate and LookAt all end in the local setters, which drop the kept values
 * and note the change for the scene. The hierarchy belongs to the GameObjects and the Scene, so
 * SetParent has the scene move the object.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace cr {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& kids = gameObject().children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return &kids[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = gameObject().Find(path);
  return o ? &o->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// A flag already set means the scene has been told, so the transform is not listed twice. While
// the scene does not track changes the flag is not set, so the first change after tracking starts
// is still noted.
void Transform::NoteChange() {
  if (changed_) return;
  GameObject& me = gameObject();
  Scene* scene = me.scene();
  if (!scene || !scene->trackTransformChanges_) return;
  changed_ = true;
  scene->NoteChanged(*this);
}

void Transform::ForgetWorld() {
  if (!matrixKept_ && !rotationKept_) return;
  matrixKept_ = rotationKept_ = false;
  for (const auto& child : gameObject().children()) child->transform().ForgetWorld();
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  ForgetWorld();
  NoteChange();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = rotation;
  ForgetWorld();
  NoteChange();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  ForgetWorld();
  NoteChange();
}

Matrix4 Transform::localToWorldMatrix() const {
  if (matrixKept_) return worldMatrix_;
  // Applies right to left: scale, rotation, translation. With position (1, 0, 0), scale 2 and no
  // rotation, the local point (1, 0, 0) lands at (3, 0, 0) in the parent.
  Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.f), localScale_);
  // Asking the parent first makes it keep its matrix too, which ForgetWorld relies on when it
  // stops early.
  worldMatrix_ = parent() ? parent()->localToWorldMatrix() * local : local;
  matrixKept_ = true;
  return worldMatrix_;
}

Vector3 Transform::position() const {
  if (Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
  SetLocalPosition(parent() ? parent()->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  if (!rotationKept_) {
    Transform* p = parent();
    worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    rotationKept_ = true;
  }
  return worldRotation_;
}

// Takes the parent's turn out of the world one: under a parent turned 90 degrees about y, a world
// turn of 120 about y is stored as 30.
void Transform::SetRotation(const Quaternion& world) {
  if (Transform* p = parent())
    SetLocalRotation(glm::normalize(glm::inverse(p->rotation()) * world));
  else
    SetLocalRotation(glm::normalize(world));
}

Vector3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.f));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion q = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(glm::normalize(localRotation_ * q));
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion q = EulerToQuaternion(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(glm::normalize(localRotation_ * q));
  else
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
  // TransformDirection rotates but does not scale, so a Self offset of length 1 moves the object
  // one world unit whatever its scale.
  if (relativeTo == Space::Self)
    SetPosition(position() + TransformDirection(offset));
  else
    SetPosition(position() + offset);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  Vector3 dir = worldTarget - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& me = gameObject();
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == me.parent()) return;
  // Walks up from the new parent. Meeting this object there would close a loop, and walks such as
  // root() would never end.
  for (GameObject* a = target; a; a = a->parent())
    if (a == &me) {
      if (me.scene()) me.runtime().log.Warning("SetParent: '" + me.name + "' cannot become a child of its own child");
      return;
    }
  Scene* scene = me.scene();
  if (!scene) return;
  // Read before Detach, while the old parent still defines the world pose.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  auto owned = scene->Detach(me);
  scene->Reattach(std::move(owned), target);
  NoteChange();  // a new parent moves the object as surely as a new position
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // The local scale is the world scale over the parent's: 2 under a parent of 4 becomes 0.5. An
    // axis the parent scales to 0 gets 0 rather than a division by zero.
    Vector3 ps = newParent ? newParent->lossyScale() : Vec3::one;
    SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  me.RefreshActive();
}

}  // namespace cr
