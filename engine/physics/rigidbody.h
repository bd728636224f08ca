#pragma once
// A body the physics moves. A dynamic body moves its object's Transform after each physics step; setting the
// Transform from code teleports it (its velocity stays). A kinematic body follows its Transform and pushes
// and carries the dynamic bodies it touches with the speed at which the Transform moved.
// Units: metres, kilograms, seconds, newtons; angles of velocities in radians per second.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class BodyBuilder;
class PhysicsWorld;
class TypeRegistry;
struct BodyRecord;

enum class ForceMode {
  Force,    // acts over the step: the velocity changes by force / mass x step time
  Impulse,  // acts at once: the velocity changes by impulse / mass
};

// Rotation locks about the body's own axes (x right, y up, z forward), whichever way it is turned.
enum RigidbodyConstraints : uint8_t {
  FreezeNone = 0,
  FreezeRotationX = 1 << 0,
  FreezeRotationY = 1 << 1,
  FreezeRotationZ = 1 << 2,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float value);
  // Velocity damping per second: each step the velocity shrinks by drag x step time of itself.
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool value);

  // Relative to the object's position, along its axes, unscaled. Automatic (the colliders' centroid) until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  Vector3 worldCenterOfMass() const;

  uint8_t constraints() const { return constraints_; }
  void SetConstraints(uint8_t value);
  // Radians per second; the angular velocity is cut to this after every step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& value);

  // Forces in world space. A kinematic body ignores them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A torque given in the body's own axes.
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class BodyBuilder;
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  void SettingsChanged();  // damping, gravity, locks: applied at once
  void ShapeChanged();     // mass, kinematic, centre of mass: the body is rebuilt before the next use

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool automaticCenterOfMass_ = true;
  Vector3 centerOfMass_{0, 0, 0};
  uint8_t constraints_ = FreezeNone;
  bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;  // scene data
  float maxAngularVelocity_ = 7;
  // Used until the body exists in the world.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  int slot_ = -1;
};

}  // namespace cr
