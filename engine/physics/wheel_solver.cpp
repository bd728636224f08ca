#include "engine/physics/wheel_solver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

constexpr int kPasses = 6;
// A contact patch moving faster than this over the ground is sliding, not gripping.
constexpr float kSlideSpeed = 0.1f;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Cr(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

void WheelSolver::Step(float dt) {
  for (const auto& owned : world_.records()) {
    PhysicsRecord& r = *owned;
    if (r.kind != PhysicsRecord::Kind::Body || r.wheels.empty()) continue;
    if (r.dynamic()) {
      SolveBody(r, dt);
      continue;
    }
    for (WheelCollider* w : r.wheels) {
      w->grounded_ = false;
      w->hit_ = WheelHit();
    }
  }
}

void WheelSolver::SolveBody(PhysicsRecord& r, float dt) {
  btRigidBody& body = *r.bt;
  const float invMass = body.getInvMass();
  const btVector3 linF = body.getLinearFactor(), angF = body.getAngularFactor();
  const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
  const btVector3 com = body.getCenterOfMassPosition();
  // The velocities this step will end with before any tyre force: what the tyres have to work against.
  btVector3 v = body.getLinearVelocity() + (body.getTotalForce() * invMass + body.getGravity() * linF) * dt;
  btVector3 w = body.getAngularVelocity() + (invI * body.getTotalTorque()) * dt;

  auto denominator = [&](const btVector3& dir, const btVector3& arm) {
    const btVector3 turn = (invI * arm.cross(dir * linF)) * angF;
    return invMass * dir.dot(dir * linF) + dir.dot(turn.cross(arm));
  };
  auto push = [&](const btVector3& impulse, const btVector3& arm) {
    v += impulse * linF * invMass;
    w += (invI * arm.cross(impulse * linF)) * angF;
  };

  contacts_.clear();
  for (WheelCollider* wheel : r.wheels) {
    if (!wheel->isActiveAndEnabled()) continue;
    WheelCollider& wh = *wheel;
    const Transform& t = wh.transform();
    const Quaternion rot = t.rotation();
    const Vector3 up = rot * Vec3::up;
    const float scale = std::fabs(t.lossyScale().y);
    const float radius = std::max(wh.radius * scale, 1e-3f);
    const float travel = std::max(wh.suspensionDistance * scale, 0.f);
    const float inertia = std::max(0.5f * wh.mass * radius * radius, 1e-4f);
    const Vector3 top = t.TransformPoint(wh.center);

    const float spinBefore = wh.omega_;
    wh.omega_ += dt * (wh.motorTorque - wh.wheelDampingRate * wh.omega_) / inertia;
    if (wh.maxMotorRpm > 0 && wh.motorTorque != 0) {
      // The motor stops driving at its limit; the ground may still turn the wheel faster.
      const float cap = wh.maxMotorRpm * 2.f * Mathf::PI / 60.f;
      if (wh.motorTorque > 0 && wh.omega_ > cap) wh.omega_ = std::max(cap, std::min(spinBefore, wh.omega_));
      if (wh.motorTorque < 0 && wh.omega_ < -cap) wh.omega_ = std::min(-cap, std::max(spinBefore, wh.omega_));
    }
    const float brake = std::fabs(wh.brakeTorque) * dt;

    auto hit = world_.Raycast(top, -up, travel + radius, Physics::kAllLayers, false, &r);
    if (!hit) {
      wh.grounded_ = false;
      wh.hit_ = WheelHit();
      wh.extension_ = travel;
      wh.slidingForward_ = wh.slidingSideways_ = false;
      const float stop = brake / inertia;
      wh.omega_ = std::fabs(wh.omega_) <= stop ? 0.f : wh.omega_ - std::copysign(stop, wh.omega_);
      continue;
    }
    const float extension = std::clamp(hit->distance - radius, 0.f, travel);
    const float compression = travel - extension;
    PhysicsRecord* ground = hit->collider->record_;
    Vector3 groundVelocity(0);
    if (ground && ground->bt && (ground->dynamic() || ground->bt->isKinematicObject()))
      groundVelocity = Cr(ground->bt->getVelocityInLocalPoint(Bt(hit->point) - ground->bt->getCenterOfMassPosition()));

    const Vector3 point = hit->point + up * wh.forceAppPointDistance;
    const btVector3 arm = Bt(point) - com;
    // The motion as it is (not as the previous wheel left the prediction: that would tip the body).
    const btVector3 motion = body.getVelocityInLocalPoint(arm) - Bt(groundVelocity);
    const float compressionSpeed = -motion.dot(Bt(up));
    // The ground pushes back along its normal: a tilted strut on a free wheel pushes nothing forward.
    const Vector3 n = hit->normal;
    // The damper is implicit against the body's effective mass at the wheel, so a stiff one cannot ring at
    // 50 Hz; the spring alone sets the load at rest.
    const float damper = wh.damper / (1.f + dt * wh.damper * denominator(Bt(n), arm));
    const float load = std::max(0.f, wh.spring * compression + damper * compressionSpeed);
    body.applyForce(Bt(n * load), arm);
    push(Bt(n * load * dt), arm);

    const Vector3 heading = AngleAxis(wh.steerAngle, up) * (rot * Vec3::forward);
    Vector3 forward = heading - n * glm::dot(heading, n);
    if (glm::dot(forward, forward) < 1e-8f) forward = glm::cross(rot * Vec3::right, n);
    forward = glm::normalize(forward);
    const Vector3 sideways = glm::cross(n, forward);

    const float peakForward = wh.forwardFriction.Evaluate(wh.forwardFriction.extremumSlip);
    const float peakSideways = wh.sidewaysFriction.Evaluate(wh.sidewaysFriction.extremumSlip);
    const float muForward = wh.slidingForward_ ? wh.forwardFriction.Evaluate(wh.hit_.forwardSlip) : peakForward;
    const float muSideways = wh.slidingSideways_ ? wh.sidewaysFriction.Evaluate(wh.hit_.sidewaysSlip) : peakSideways;

    Contact c;
    c.wheel = &wh;
    c.ground = ground;
    c.point = point;
    c.groundPoint = hit->point;
    c.forward = forward;
    c.sideways = sideways;
    c.normal = n;
    c.groundVelocity = groundVelocity;
    c.load = load;
    c.radius = radius;
    c.inertia = inertia;
    c.limitForward = load * dt * muForward;
    c.limitSideways = load * dt * muSideways;
    c.limitBrake = brake;
    c.forwardImpulse = c.sidewaysImpulse = c.brakeImpulse = 0;
    contacts_.push_back(c);

    wh.grounded_ = true;
    wh.extension_ = extension;
    wh.hit_ = WheelHit();
    wh.hit_.point = hit->point;
    wh.hit_.normal = n;
    wh.hit_.forwardDir = forward;
    wh.hit_.sidewaysDir = sideways;
    wh.hit_.force = load;
    wh.hit_.collider = hit->collider;
  }

  for (int pass = 0; pass < kPasses; ++pass) {
    for (Contact& c : contacts_) {
      WheelCollider& wh = *c.wheel;
      if (c.limitBrake > 0) {
        const float total = std::clamp(c.brakeImpulse - wh.omega_ * c.inertia, -c.limitBrake, c.limitBrake);
        wh.omega_ += (total - c.brakeImpulse) / c.inertia;
        c.brakeImpulse = total;
      }
      const btVector3 arm = Bt(c.point) - com;
      const btVector3 f = Bt(c.forward), s = Bt(c.sideways);
      const btVector3 slide = v + w.cross(arm) - Bt(c.groundVelocity);
      const float spinSlip = wh.omega_ * c.radius - slide.dot(f);
      float forward = c.forwardImpulse + spinSlip / (c.radius * c.radius / c.inertia + denominator(f, arm));
      float sideways = c.sidewaysImpulse - slide.dot(s) / denominator(s, arm);
      if (c.limitForward <= 0 || c.limitSideways <= 0) {
        forward = sideways = 0;
      } else {
        const float e = std::hypot(forward / c.limitForward, sideways / c.limitSideways);
        if (e > 1) forward /= e, sideways /= e;
      }
      const float dForward = forward - c.forwardImpulse, dSideways = sideways - c.sidewaysImpulse;
      push(f * dForward + s * dSideways, arm);
      wh.omega_ -= dForward * c.radius / c.inertia;
      c.forwardImpulse = forward;
      c.sidewaysImpulse = sideways;
    }
  }

  for (const Contact& c : contacts_) {
    WheelCollider& wh = *c.wheel;
    const btVector3 arm = Bt(c.point) - com;
    const btVector3 f = Bt(c.forward), s = Bt(c.sideways);
    const btVector3 impulse = f * c.forwardImpulse + s * c.sidewaysImpulse;
    body.applyForce(impulse / dt, arm);
    if (c.ground && c.ground->dynamic()) {
      const btVector3 reaction = -(impulse / dt + Bt(c.normal * c.load));
      c.ground->bt->applyForce(reaction, Bt(c.groundPoint) - c.ground->bt->getCenterOfMassPosition());
    }

    const btVector3 slide = v + w.cross(arm) - Bt(c.groundVelocity);
    const float along = slide.dot(f);
    const float spinSlip = wh.omega_ * c.radius - along;
    const float sideSlip = slide.dot(s);
    const float speed = std::max(std::fabs(along), 1.f);
    const WheelFrictionCurve& fc = wh.forwardFriction;
    const WheelFrictionCurve& sc = wh.sidewaysFriction;
    const float peakForward = c.load * dt * fc.Evaluate(fc.extremumSlip);
    const float peakSideways = c.load * dt * sc.Evaluate(sc.extremumSlip);
    wh.slidingForward_ = std::fabs(spinSlip) > kSlideSpeed;
    wh.slidingSideways_ = std::fabs(sideSlip) > kSlideSpeed;
    // Sliding: past the curve's extremum by how fast the patch slides. Gripping: how much of the grip is in use.
    wh.hit_.forwardSlip = wh.slidingForward_ ? -std::copysign(fc.extremumSlip + std::fabs(spinSlip) / speed, spinSlip)
                          : peakForward > 0  ? -fc.extremumSlip * c.forwardImpulse / peakForward
                                             : 0.f;
    wh.hit_.sidewaysSlip = wh.slidingSideways_ ? std::copysign(sc.extremumSlip + std::fabs(sideSlip) / speed, sideSlip)
                           : peakSideways > 0  ? -sc.extremumSlip * c.sidewaysImpulse / peakSideways
                                               : 0.f;
  }

  for (WheelCollider* wheel : r.wheels) {
    WheelCollider& wh = *wheel;
    wh.rpm_ = wh.omega_ * 60.f / (2.f * Mathf::PI);
    wh.spinAngle_ = Mathf::Repeat(wh.spinAngle_ + wh.omega_ * dt * Mathf::Rad2Deg, 360.f);
  }
}

}  // namespace cr
