#include "engine/physics/wheel_solver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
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
// A wheel pressed past its travel is pushed back out by this share of the depth per step, beyond a small slop.
constexpr float kStopBias = 0.3f;
constexpr float kStopSlop = 0.005f;
// ... but never faster than this, so a wheel found deep in the ground (a teleport) is lifted, not thrown.
constexpr float kStopPushOut = 1.5f;

}  // namespace

float WheelSolver::BodyState::Denominator(const Vector3& dir, const Vector3& arm) const {
  const Vector3 turn = (invInertia * glm::cross(arm, dir * linearFactor)) * angularFactor;
  return invMass * glm::dot(dir, dir * linearFactor) + glm::dot(dir, glm::cross(turn, arm));
}

void WheelSolver::BodyState::Push(const Vector3& impulse, const Vector3& arm) {
  v += impulse * linearFactor * invMass;
  w += (invInertia * glm::cross(arm, impulse * linearFactor)) * angularFactor;
}

void WheelSolver::Step(float dt) {
  for (const auto& owned : world_.records()) {
    if (owned->kind != PhysicsRecord::Kind::Body) continue;
    auto& r = static_cast<BodyRecord&>(*owned);
    if (r.wheels.empty()) continue;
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

WheelSolver::BodyState WheelSolver::Predict(BodyRecord& r, float dt) const {
  btRigidBody& body = *r.bt;
  BodyState s;
  s.body = &body;
  s.invMass = body.getInvMass();
  s.linearFactor = Cr(body.getLinearFactor());
  s.angularFactor = Cr(body.getAngularFactor());
  const btMatrix3x3& I = body.getInvInertiaTensorWorld();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) s.invInertia[col][row] = I[row][col];
  s.com = Cr(body.getCenterOfMassPosition());
  // The velocities this step will end with before any tyre force: what the tyres have to work against.
  s.v = Cr(body.getLinearVelocity() +
           (body.getTotalForce() * s.invMass + body.getGravity() * body.getLinearFactor()) * dt);
  s.w = Cr(body.getAngularVelocity() + (I * body.getTotalTorque()) * dt);
  return s;
}

void WheelSolver::SolveBody(BodyRecord& r, float dt) {
  BodyState state = Predict(r, dt);
  contacts_.clear();
  for (WheelCollider* wheel : r.wheels)
    if (wheel->isActiveAndEnabled()) Suspension(*wheel, state, r, dt);

  for (int pass = 0; pass < kPasses; ++pass)
    for (Contact& c : contacts_) {
      EndStop(c, state, dt);
      Brake(c);
      Tyre(c, state);
    }

  for (const Contact& c : contacts_) {
    ApplyImpulses(c, state, dt);
    ReportSlip(c, state, dt);
  }

  for (WheelCollider* wheel : r.wheels) {
    WheelCollider& wh = *wheel;
    wh.rpm_ = wh.omega_ * 60.f / (2.f * Mathf::PI);
    wh.spinAngle_ = Mathf::Repeat(wh.spinAngle_ + wh.omega_ * dt * Mathf::Rad2Deg, 360.f);
  }
}

WheelSolver::Strut WheelSolver::StrutOf(const WheelCollider& wh) {
  Strut s;
  const Transform& t = wh.transform();
  s.rotation = t.rotation();
  s.up = s.rotation * Vec3::up;
  const float scale = std::fabs(t.lossyScale().y);
  s.radius = std::max(wh.radius * scale, 1e-3f);
  s.travel = std::max(wh.suspensionDistance * scale, 0.f);
  s.inertia = std::max(0.5f * wh.mass * s.radius * s.radius, 1e-4f);
  s.top = t.TransformPoint(wh.center);
  return s;
}

void WheelSolver::SpinUp(WheelCollider& wh, float inertia, float dt) {
  const float spinBefore = wh.omega_;
  wh.omega_ += dt * (wh.motorTorque - wh.wheelDampingRate * wh.omega_) / inertia;
  if (wh.maxMotorRpm > 0 && wh.motorTorque != 0) {
    // The motor stops driving at its limit; the ground may still turn the wheel faster.
    const float cap = wh.maxMotorRpm * 2.f * Mathf::PI / 60.f;
    if (wh.motorTorque > 0 && wh.omega_ > cap) wh.omega_ = std::max(cap, std::min(spinBefore, wh.omega_));
    if (wh.motorTorque < 0 && wh.omega_ < -cap) wh.omega_ = std::min(-cap, std::max(spinBefore, wh.omega_));
  }
}

void WheelSolver::Airborne(WheelCollider& wh, const Strut& s, float brake) {
  wh.grounded_ = false;
  wh.hit_ = WheelHit();
  wh.extension_ = s.travel;
  wh.slidingForward_ = wh.slidingSideways_ = false;
  const float stop = brake / s.inertia;
  wh.omega_ = std::fabs(wh.omega_) <= stop ? 0.f : wh.omega_ - std::copysign(stop, wh.omega_);
}

float WheelSolver::Spring(const WheelCollider& wh, const Contact& c, float compression, BodyState& state, float dt) {
  btRigidBody& body = *state.body;
  const Vector3 arm = c.point - state.com;
  // The motion as it is (not as the previous wheel left the prediction: that would tip the body).
  const Vector3 motion = Cr(body.getVelocityInLocalPoint(Bt(arm))) - c.groundVelocity;
  const float compressionSpeed = -glm::dot(motion, c.up);
  // The damper is implicit against the body's effective mass at the wheel, so a stiff one cannot ring at
  // 50 Hz; the spring alone sets the load at rest.
  const float damper = wh.damper / (1.f + dt * wh.damper * state.Denominator(c.normal, arm));
  const float load = std::max(0.f, wh.spring * compression + damper * compressionSpeed);
  body.applyForce(Bt(c.normal * load), Bt(arm));
  state.Push(c.normal * load * dt, arm);
  return load;
}

void WheelSolver::TyreFrame(const WheelCollider& wh, const Strut& s, Contact& c) {
  // The ground pushes back along its normal: a tilted strut on a free wheel pushes nothing forward.
  const Vector3 n = c.normal;
  const Vector3 heading = AngleAxis(wh.steerAngle, s.up) * (s.rotation * Vec3::forward);
  Vector3 forward = heading - n * glm::dot(heading, n);
  if (glm::dot(forward, forward) < 1e-8f) forward = glm::cross(s.rotation * Vec3::right, n);
  c.forward = glm::normalize(forward);
  c.sideways = glm::cross(n, c.forward);
  // A sliding tyre grips as the curve says at its slip; a gripping one up to the curve's peak.
  const float peakForward = wh.forwardFriction.Evaluate(wh.forwardFriction.extremumSlip);
  const float peakSideways = wh.sidewaysFriction.Evaluate(wh.sidewaysFriction.extremumSlip);
  c.muForward = wh.slidingForward_ ? wh.forwardFriction.Evaluate(wh.hit_.forwardSlip) : peakForward;
  c.muSideways = wh.slidingSideways_ ? wh.sidewaysFriction.Evaluate(wh.hit_.sidewaysSlip) : peakSideways;
}

void WheelSolver::Suspension(WheelCollider& wh, BodyState& state, BodyRecord& r, float dt) {
  const Strut s = StrutOf(wh);
  SpinUp(wh, s.inertia, dt);
  const float brake = std::fabs(wh.brakeTorque) * dt;

  // The ray starts a radius above the fully compressed centre, so a wheel already pushed into the ground (a hard
  // landing) still finds it and its end stop pushes it back out.
  auto hit = world_.Raycast(s.top + s.up * s.radius, -s.up, s.travel + 2 * s.radius, Physics::kAllLayers, false, &r);
  if (!hit) return Airborne(wh, s, brake);
  const float distance = hit->distance - s.radius;  // from the fully compressed centre
  const float extension = std::clamp(distance - s.radius, 0.f, s.travel);

  Contact c;
  c.wheel = &wh;
  c.ground = hit->collider->record_;
  c.groundVelocity = Vector3(0);
  if (const PhysicsRecord* g = c.ground; g && g->bt && (g->dynamic() || g->bt->isKinematicObject()))
    c.groundVelocity = Cr(g->bt->getVelocityInLocalPoint(Bt(hit->point) - g->bt->getCenterOfMassPosition()));
  c.up = s.up;
  c.point = hit->point + s.up * wh.forceAppPointDistance;
  c.groundPoint = hit->point;
  c.normal = hit->normal;
  c.load = Spring(wh, c, s.travel - extension, state, dt);
  c.loadImpulse = c.load * dt;
  TyreFrame(wh, s, c);
  c.radius = s.radius;
  c.inertia = s.inertia;
  c.limitBrake = brake;
  c.forwardImpulse = c.sidewaysImpulse = c.brakeImpulse = 0;
  // Along the ground's normal: from the tyre at full compression to the ground (negative: in it).
  c.gap = (distance - s.radius) * std::fabs(glm::dot(s.up, c.normal));
  c.stopImpulse = 0;
  c.tyreArm = c.point - state.com;
  c.stopArm = c.groundPoint - state.com;
  c.forwardDenominator = c.radius * c.radius / c.inertia + state.Denominator(c.forward, c.tyreArm);
  c.sidewaysDenominator = state.Denominator(c.sideways, c.tyreArm);
  c.stopDenominator = state.Denominator(c.normal, c.stopArm);
  contacts_.push_back(c);

  wh.grounded_ = true;
  wh.extension_ = extension;
  wh.hit_ = WheelHit();
  wh.hit_.point = hit->point;
  wh.hit_.normal = c.normal;
  wh.hit_.forwardDir = c.forward;
  wh.hit_.sidewaysDir = c.sideways;
  wh.hit_.force = c.load;
  wh.hit_.collider = hit->collider;
}

void WheelSolver::EndStop(Contact& c, BodyState& state, float dt) {
  // Like a solid contact at the bottom of the tyre at full compression: it may close the gap to the ground
  // within this step but not pass it (so a fast landing cannot go in between two rays), and a tyre already in
  // the ground is pushed back out over a few steps.
  const float allowed =
      c.gap >= 0 ? -c.gap / dt : std::min(kStopPushOut, kStopBias * std::max(0.f, -c.gap - kStopSlop) / dt);
  const Vector3& arm = c.stopArm;
  const float approach = glm::dot(state.PointVelocity(arm) - c.groundVelocity, c.normal);
  if (c.stopImpulse <= 0 && approach >= allowed) return;
  const float total = std::max(0.f, c.stopImpulse + (allowed - approach) / c.stopDenominator);
  state.Push(c.normal * (total - c.stopImpulse), arm);
  c.stopImpulse = total;
}

void WheelSolver::Brake(Contact& c) {
  WheelCollider& wh = *c.wheel;
  if (c.limitBrake <= 0) return;
  const float total = std::clamp(c.brakeImpulse - wh.omega_ * c.inertia, -c.limitBrake, c.limitBrake);
  wh.omega_ += (total - c.brakeImpulse) / c.inertia;
  c.brakeImpulse = total;
}

void WheelSolver::Tyre(Contact& c, BodyState& state) {
  WheelCollider& wh = *c.wheel;
  const Vector3& arm = c.tyreArm;
  const Vector3 slide = state.PointVelocity(arm) - c.groundVelocity;
  const float spinSlip = wh.omega_ * c.radius - glm::dot(slide, c.forward);
  float forward = c.forwardImpulse + spinSlip / c.forwardDenominator;
  float sideways = c.sidewaysImpulse - glm::dot(slide, c.sideways) / c.sidewaysDenominator;
  // The end stop presses the tyre on the ground as much as the spring does.
  const float pressed = c.loadImpulse + c.stopImpulse;
  const float limitForward = pressed * c.muForward;
  const float limitSideways = pressed * c.muSideways;
  if (limitForward <= 0 || limitSideways <= 0) {
    forward = sideways = 0;
  } else {
    // The friction ellipse, with the cornering force served first: a tyre that cannot take all the drive or
    // brake spins or locks and loses acceleration, instead of sliding out sideways (power oversteer).
    sideways = std::clamp(sideways, -limitSideways, limitSideways);
    const float share = sideways / limitSideways;
    const float cap = limitForward * std::sqrt(std::max(0.f, 1 - share * share));
    forward = std::clamp(forward, -cap, cap);
  }
  const float dForward = forward - c.forwardImpulse, dSideways = sideways - c.sidewaysImpulse;
  state.Push(c.forward * dForward + c.sideways * dSideways, arm);
  wh.omega_ -= dForward * c.radius / c.inertia;
  c.forwardImpulse = forward;
  c.sidewaysImpulse = sideways;
}

void WheelSolver::ApplyImpulses(const Contact& c, const BodyState& state, float dt) {
  const Vector3 arm = c.point - state.com;
  const Vector3 impulse = c.forward * c.forwardImpulse + c.sideways * c.sidewaysImpulse;
  const Vector3 stop = c.normal * c.stopImpulse;
  state.body->applyForce(Bt(impulse / dt), Bt(arm));
  state.body->applyForce(Bt(stop / dt), Bt(c.groundPoint - state.com));
  if (c.ground && c.ground->dynamic()) {
    const Vector3 reaction = -(impulse / dt + stop / dt + c.normal * c.load);
    c.ground->bt->applyForce(Bt(reaction), Bt(c.groundPoint) - c.ground->bt->getCenterOfMassPosition());
  }
}

void WheelSolver::ReportSlip(const Contact& c, const BodyState& state, float dt) {
  WheelCollider& wh = *c.wheel;
  const Vector3 slide = state.PointVelocity(c.point - state.com) - c.groundVelocity;
  const float along = glm::dot(slide, c.forward);
  const float spinSlip = wh.omega_ * c.radius - along;
  const float sideSlip = glm::dot(slide, c.sideways);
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

}  // namespace cr
