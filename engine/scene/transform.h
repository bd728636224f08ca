#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are computed on demand.
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Vector3 localPosition = Vec3::zero;
  Quaternion localRotation = Quaternion(1, 0, 0, 0);
  Vector3 localScale = Vec3::one;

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

  Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation = EulerToQuaternion(degrees); }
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
};

}  // namespace cr
