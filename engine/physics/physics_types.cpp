/*
 * Binds the field names of the physics components to the members that store them, one Register
 * call per type, with checks chained on behind. The strings are the outside names, so a member can
 * be renamed without changing them. The box, sphere, capsule and mesh types name Collider as their
 * base and list only what they add to its four fields. Each check stops at its first problem, and
 * two helpers serve them by walking the object tree, down for colliders and up for a body.
 */
#include "engine/physics/physics_types.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime.h"

namespace cr {

namespace {

// At most six significant digits: 0.1f prints as 0.1 and 1234567 as 1.23457e+06. snprintf gets the
// buffer size, so it cannot write past the end.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Goes depth first and ends at the first collider found. A child with its own Rigidbody is skipped
// with everything under it, so a body whose child body holds the sole collider counts as having
// none.
bool HasColliderBelow(const GameObject& o, bool isBodyObject) {
  if (!isBodyObject && o.GetComponent<Rigidbody>()) return false;  // another body's colliders
  if (o.GetComponent<Collider>()) return true;
  for (const auto& child : o.children())
    if (HasColliderBelow(*child, false)) return true;
  return false;
}

// Gives the nearest Rigidbody from the object itself upwards, or null once the root is passed
// without one.
const Rigidbody* BodyAbove(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* rb = p->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
      .Field("centerOfMass", &Rigidbody::centerOfMass_)
      .Field("freezeRotationX", &Rigidbody::freezeRotationX_)
      .Field("freezeRotationY", &Rigidbody::freezeRotationY_)
      .Field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
      .Field("velocity", &Rigidbody::velocity_)
      .Field("angularVelocity", &Rigidbody::angularVelocity_)
      .Check([](const Rigidbody& rb, std::string& field) -> std::string {
        // NaN fails every ordered comparison, so the negated form refuses it along with 0 and -1.
        // Kinematic bodies skip this test but still need a collider below.
        if (!rb.isKinematic() && !(rb.mass() > 0)) {
          field = "mass";
          return "must be above 0 (it is " + Number(rb.mass()) + ")";
        }
        if (!HasColliderBelow(rb.gameObject(), true))
          return "no collider: add a BoxCollider, SphereCollider, CapsuleCollider or MeshCollider to the object or "
                 "to an object below it";
        return "";
      });

  types.Register<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("center", &Collider::center_)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_);
  types.Register<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size_);
  types.Register<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius_);
  types.Register<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_)
      .Check([](const CapsuleCollider& c, std::string& field) -> std::string {
        // The value is an axis index: 2 passes, while 3 and -1 are refused.
        if (c.direction() >= 0 && c.direction() <= 2) return "";
        field = "direction";
        return "must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(c.direction());
      });
  types.Register<MeshCollider, Collider>("MeshCollider")
      .Field("vertices", &MeshCollider::vertices_)
      .Field("triangles", &MeshCollider::triangles_)
      .Check([](const MeshCollider& c, std::string& field) -> std::string {
        field = "triangles";
        // A renderer's mesh may be made when the scene wakes (procedural meshes).
        const bool fromRenderer =
            !c.mesh() && c.vertices_.empty() && c.triangles_.empty() && c.gameObject().GetComponent<MeshRenderer>();
        // A collider with no mesh, vertices or triangles passes here if its object has a
        // MeshRenderer. With even one vertex given, Problem() is asked.
        if (!fromRenderer)
          if (std::string problem = c.Problem(); !problem.empty()) return problem;
        // With a dynamic body two levels up this fails, unless a kinematic body sits in between or
        // the collider is a trigger.
        if (const Rigidbody* rb = BodyAbove(c.gameObject()); rb && !rb->isKinematic() && !c.isTrigger()) {
          field.clear();
          return "moves with the dynamic Rigidbody of '" + rb->gameObject().name +
                 "'; a mesh collider can only be static or on a kinematic body";
        }
        return "";
      });

  types.Register<WheelCollider>("WheelCollider")
      .Field("radius", &WheelCollider::radius)
      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
      .Field("spring", &WheelCollider::spring)
      .Field("damper", &WheelCollider::damper)
      .Field("mass", &WheelCollider::mass)
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .Field("maxMotorRpm", &WheelCollider::maxMotorRpm)
      .Field("center", &WheelCollider::center)
      .Field("forwardFriction", &WheelCollider::forwardFriction)
      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .Field("steerAngle", &WheelCollider::steerAngle)
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque)
      .Check([](const WheelCollider& w, std::string& field) -> std::string {
        // Refuses NaN as well as 0 and negative values. Of the wheel's fields, only radius and
        // mass are checked.
        if (!(w.radius > 0)) {
          field = "radius";
          return "must be above 0 (it is " + Number(w.radius) + ")";
        }
        if (!(w.mass > 0)) {
          field = "mass";
          return "must be above 0 (it is " + Number(w.mass) + ")";
        }
        return "";
      });
}

}  // namespace cr
