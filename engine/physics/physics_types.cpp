#include "engine/physics/physics_types.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/driver/script_runner.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime.h"

namespace cr {

namespace {

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

bool HasColliderBelow(const GameObject& o, bool isBodyObject) {
  if (!isBodyObject && o.GetComponent<Rigidbody>()) return false;  // another body's colliders
  if (o.GetComponent<Collider>()) return true;
  for (const auto& child : o.children())
    if (HasColliderBelow(*child, false)) return true;
  return false;
}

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
        if (!fromRenderer)
          if (std::string problem = c.Problem(); !problem.empty()) return problem;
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

namespace {

bool ParseNumber(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// "expect-speed PATH MIN MAX" and its kin: a number read off an object, checked against a range.
ScriptRunner::Command RangeCommand(const char* usage, const char* what,
                                   std::function<bool(GameObject&, double&, std::string&)> read) {
  return [usage, what, read](ScriptRunner& d, const ScriptLine& l) {
    if (l.args.size() != 3) return CommandOutcome::Fail(std::string("usage: ") + usage);
    double lo = 0, hi = 0;
    if (!ParseNumber(l.args[1], lo) || !ParseNumber(l.args[2], hi))
      return CommandOutcome::Fail("MIN and MAX must be numbers");
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at '" + l.args[0] + "'");
    double value = 0;
    std::string error;
    if (!read(*o, value, error)) return CommandOutcome::Fail(error);
    if (value < lo || value > hi) {
      char text[160];
      std::snprintf(text, sizeof text, "'%s' %s %.3f, expected %g to %g", l.args[0].c_str(), what, value, lo, hi);
      return CommandOutcome::Fail(text);
    }
    return CommandOutcome::Ok();
  };
}

}  // namespace

void RegisterPhysicsDriverCommands(ScriptRunner& driver) {
  driver.AddObjectDumpField([](GameObject& o, ScriptRunner::Json& j) {
    const Rigidbody* rb = o.GetComponent<Rigidbody>();
    if (!rb) return;
    const Vector3 v = rb->velocity(), w = rb->angularVelocity();
    j["velocity"] = {v.x, v.y, v.z};
    j["speed"] = glm::length(v);
    j["angularVelocity"] = {w.x, w.y, w.z};
  });
  driver.AddCommand("expect-speed", RangeCommand("expect-speed OBJECT-PATH MIN MAX", "moves at (m/s)",
                                                 [](GameObject& o, double& value, std::string& error) {
                                                   const Rigidbody* rb = o.GetComponent<Rigidbody>();
                                                   if (!rb) return error = "'" + o.name + "' has no Rigidbody", false;
                                                   value = glm::length(rb->velocity());
                                                   return true;
                                                 }));
  driver.AddCommand("expect-height", RangeCommand("expect-height OBJECT-PATH MIN MAX", "is at height",
                                                  [](GameObject& o, double& value, std::string&) {
                                                    value = o.transform().position().y;
                                                    return true;
                                                  }));
  // Which way the object faces, in degrees clockwise from the world's +z seen from above (0 to 360).
  driver.AddCommand("expect-heading", RangeCommand("expect-heading OBJECT-PATH MIN MAX", "heads at (degrees)",
                                                   [](GameObject& o, double& value, std::string&) {
                                                     const Vector3 f = o.transform().forward();
                                                     value = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
                                                     if (value < 0) value += 360;
                                                     return true;
                                                   }));
  // How far the object's up leans away from the world's up, in degrees.
  driver.AddCommand("expect-tilt", RangeCommand("expect-tilt OBJECT-PATH MIN MAX", "leans by (degrees)",
                                                [](GameObject& o, double& value, std::string&) {
                                                  const float c = glm::clamp(o.transform().up().y, -1.f, 1.f);
                                                  value = std::acos(c) * Mathf::Rad2Deg;
                                                  return true;
                                                }));
}

}  // namespace cr
