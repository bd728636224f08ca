#pragma once
// Inside the physics: makes a record's Bullet object from its colliders. A body becomes one compound of its
// colliders' shapes with its mass spread by volume (the centre of mass at their centroid unless set); a single
// static or trigger collider becomes an object of its own shape, a static mesh with a grid for short rays.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_records.h"

class btCollisionShape;

namespace cr {

class PhysicsWorld;

class BodyBuilder {
 public:
  explicit BodyBuilder(PhysicsWorld& world) : world_(world) {}

  void Build(BodyRecord& r);
  void Build(SingleRecord& r);
  // Damping at the world's step time, rotation locks and gravity, onto a built body.
  void ApplySettings(BodyRecord& r);

 private:
  struct Part {
    Vector3 position;  // in the body's unscaled frame
    Quaternion rotation;
    float volume;
    btCollisionShape* shape;
  };
  // One part per collider, placed in the body's frame; returns the total volume and sets the volume centroid.
  float MakeParts(BodyRecord& r, std::vector<Part>& parts, Vector3& centroid);
  static Vector3 Inertia(const std::vector<Part>& parts, float mass, float totalVolume, const Vector3& centroid);
  // The Bullet body on the record's compound, with its flags, motion and sweep, placed in the world.
  void CreateBody(BodyRecord& r, float mass, const Vector3& inertia, const Vector3& velocity,
                  const Vector3& angularVelocity);
  static void BuildGrid(StaticRecord& r, btCollisionShape& meshShape);

  PhysicsWorld& world_;
};

}  // namespace cr
