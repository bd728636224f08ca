/*
 * Tells the type registry which fields of each physics component can be set by name, and attaches
 * checks on the values. A check returns an empty string when it finds no problem, otherwise a
 * message and, through field, the name of the field it concerns. The body and mesh checks walk the
 * object tree, so parents and children must be in place before they run.
 */
#include "engine/physics/physics_registration.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/mesh_holder.h"

namespace cr {

namespace {

// %g keeps the messages short: 0 prints as 0, where std::to_string would give 0.000000.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// isBodyObject is true for the starting object alone, whose own Rigidbody would otherwise end the
// search at once. Triggers count too, since isTrigger is not looked at.
bool HasColliderBelow(const GameObject& o, bool isBodyObject) {
  if (!isBodyObject && o.GetComponent<Rigidbody>()) return false;  // another body's colliders
  if (o.GetComponent<Collider>()) return true;
  for (const auto& child : o.children())
    if (HasColliderBelow(*child, false)) return true;
  return false;
}

// The search starts at the object itself, so a collider beside a Rigidbody belongs to that one,
// not to a body further up.
const Rigidbody* BodyAbove(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* rb = p->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Register<Rigidbody>("Rigidbody")
      .CR_PRIVATE_FIELD(mass)
      .CR_PRIVATE_FIELD(drag)
      .CR_PRIVATE_FIELD(angularDrag)
      .CR_PRIVATE_FIELD(useGravity)
      .CR_PRIVATE_FIELD(isKinematic)
      .CR_PRIVATE_FIELD(automaticCenterOfMass)
      .CR_PRIVATE_FIELD(centerOfMass)
      .CR_PRIVATE_FIELD(freezeRotationX)
      .CR_PRIVATE_FIELD(freezeRotationY)
      .CR_PRIVATE_FIELD(freezeRotationZ)
      .CR_PRIVATE_FIELD(maxAngularVelocity)
      .CR_PRIVATE_FIELD(velocity)
      .CR_PRIVATE_FIELD(angularVelocity)
      .Check([](const Rigidbody& rb, std::string& field) -> std::string {
        // Written as a negated test so that NaN fails too. A kinematic body may have any mass.
        if (!rb.isKinematic() && !(rb.mass() > 0)) {
          field = "mass";
          return "must be above 0 (it is " + Number(rb.mass()) + ")";
        }
        // field is left as the caller passed it, because this problem lies in the object tree and
        // not in one value.
        if (!HasColliderBelow(rb.gameObject(), true))
          return "no collider: add a BoxCollider, SphereCollider, CapsuleCollider or MeshCollider to the object or "
                 "to an object below it";
        return "";
      });

  types.Register<Collider>("Collider")
      .CR_PRIVATE_FIELD(isTrigger)
      .CR_PRIVATE_FIELD(center)
      .CR_PRIVATE_FIELD(friction)
      .CR_PRIVATE_FIELD(bounciness);
  types.Register<BoxCollider, Collider>("BoxCollider").CR_PRIVATE_FIELD(size);
  types.Register<SphereCollider, Collider>("SphereCollider").CR_PRIVATE_FIELD(radius);
  types.Register<CapsuleCollider, Collider>("CapsuleCollider")
      .CR_PRIVATE_FIELD(radius)
      .CR_PRIVATE_FIELD(height)
      .CR_PRIVATE_FIELD(direction)
      .Check([](const CapsuleCollider& c, std::string& field) -> std::string {
        if (c.direction() >= 0 && c.direction() <= 2) return "";
        field = "direction";
        return "must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(c.direction());
      });
  types.Register<MeshCollider, Collider>("MeshCollider")
      .CR_PRIVATE_FIELD(vertices)
      .CR_PRIVATE_FIELD(triangles)
      .Check([](const MeshCollider& c, std::string& field) -> std::string {
        // Set ahead for whatever Problem() returns; the body test below clears it, as its message
        // concerns no single field.
        field = "triangles";
        // A renderer's mesh may be made when the scene wakes (procedural meshes).
        const bool fromRenderer =
            !c.mesh() && c.vertices_.empty() && c.triangles_.empty() && c.gameObject().GetComponent<MeshHolder>();
        if (!fromRenderer)
          if (std::string problem = c.Problem(); !problem.empty()) return problem;
        // Only the nearest body counts: a mesh under a kinematic body passes even if a dynamic one
        // sits higher up.
        if (const Rigidbody* rb = BodyAbove(c.gameObject()); rb && !rb->isKinematic() && !c.isTrigger()) {
          field.clear();
          return "moves with the dynamic Rigidbody of '" + rb->gameObject().name +
                 "'; a mesh collider can only be static or on a kinematic body";
        }
        return "";
      });

  types.Register<WheelCollider>("WheelCollider")
      .CR_FIELD(radius)
      .CR_FIELD(suspensionDistance)
      .CR_FIELD(spring)
      .CR_FIELD(damper)
      .CR_FIELD(mass)
      .CR_FIELD(wheelDampingRate)
      .CR_FIELD(forceAppPointDistance)
      .CR_FIELD(maxMotorRpm)
      .CR_FIELD(center)
      .CR_FIELD(forwardFriction)
      .CR_FIELD(sidewaysFriction)
      .CR_FIELD(steerAngle)
      .CR_FIELD(motorTorque)
      .CR_FIELD(brakeTorque)
      .Check([](const WheelCollider& w, std::string& field) -> std::string {
        // radius is tested first, so a wheel with both values at 0 reports radius alone.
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
