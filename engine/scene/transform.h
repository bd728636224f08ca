#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are computed on demand and
// kept until this transform or one above it changes (a race asks for the same poses many times a step).
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);

  // While the scene tracks transform changes (Scene::TrackTransformChanges), a change of the local pose,
  // scale or parent sets this flag and lists the transform once in Scene::TakeChangedTransforms(); whoever
  // takes the list clears the flags. Lets physics skip the thousands of static pieces nothing moved.
  bool changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

  Transform* parent() const;
  // Keeps the world pose when worldPositionStays is true.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // "Body/Wheel FL": a path of child names below this transform.
  Transform* Find(std::string_view path) const;
  Transform* root() const;

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 lossyScale() const;

  Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }
  Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& offset, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
  Matrix4 localToWorldMatrix() const;

 private:
  friend class GameObject;
  friend class Scene;
  void NoteChange();
  // Forgets the kept world values here and below. A transform keeps one only while its parent keeps it too,
  // so a subtree already forgotten is not walked again.
  void ForgetWorld();

  Vector3 localPosition_ = Vec3::zero;
  Quaternion localRotation_ = Quaternion(1, 0, 0, 0);
  Vector3 localScale_ = Vec3::one;
  bool changed_ = false;
  mutable bool matrixKept_ = false;
  mutable bool rotationKept_ = false;
  mutable Matrix4 worldMatrix_{1.f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace cr
