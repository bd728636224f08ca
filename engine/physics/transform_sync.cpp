/*
 * Carries poses and speeds between Transforms and Bullet around each physics step. AfterFrame
 * measures how fast movers travel; BeforeStep places what code moved, marks reshaped records dirty
 * and applies the measured speeds; AfterStep limits the spin of dynamic bodies and writes their
 * poses back. A record's watch holds the pose last exchanged, so a difference found in BeforeStep
 * means that code changed the Transform.
 */
#include "engine/physics/transform_sync.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rotation_lock.h"
#include "engine/physics/static_groups.h"
#include "engine/scene/game_object.h"

namespace cr {

void TransformSync::PlaceFromTransform(PhysicsRecord& r) {
  const Transform& t = r.source();
  const Quaternion rot = t.rotation();
  // Bullet's origin is the centre of mass, the Transform's is the object's. Upright at height 2
  // with an offset of -0.5, the body sits at 1.5; WriteTransform subtracts the offset to get 2
  // again.
  const btTransform pose(Bt(rot), Bt(t.position() + rot * r.comOffset));
  r.bt->setWorldTransform(pose);
  // A dynamic body or a static collider jumps there; a kinematic one moves there over the step.
  if (!r.bt->isKinematicObject()) r.bt->setInterpolationWorldTransform(pose);
  world_.bullet().updateSingleAabb(r.bt);
  r.watch.Capture(t);
}

void TransformSync::AfterFrame(float dt) {
  // A frame without time would divide by zero; the last velocities and poses stay as they are.
  if (dt <= 0) return;
  for (auto& owned : world_.records()) {
    PhysicsRecord& r = *owned;
    if (!r.mover()) continue;
    Vector3 p;
    Quaternion q;
    r.CentrePose(p, q);
    // The first frame has no earlier pose to compare with, so it just stores one.
    if (r.frameTracked) {
      r.frameVelocity = (p - r.framePosition) / dt;
      Quaternion turn = glm::normalize(q * glm::inverse(r.frameRotation));
      // q and -q are the same rotation; a positive w picks the shorter way round. A quarter turn
      // has w = 0.707, so half = 0.785, and over 0.5 s the speed is 2 x 0.785 / 0.5 = 3.14 rad/s.
      // Near zero turn the axis cannot be divided out, so the speed is zero.
      if (turn.w < 0) turn = -turn;
      const float half = std::acos(std::clamp(turn.w, -1.f, 1.f));
      const float s = std::sin(half);
      r.frameAngularVelocity = s > 1e-6f ? Vector3(turn.x, turn.y, turn.z) / s * (2.f * half / dt) : Vector3(0);
    }
    r.frameTracked = true;
    r.framePosition = p;
    r.frameRotation = q;
  }
}

void TransformSync::WriteTransform(BodyRecord& r) {
  const btTransform& pose = r.bt->getWorldTransform();
  const Quaternion rot = glm::normalize(Cr(pose.getRotation()));
  const Vector3 pos = Cr(pose.getOrigin()) - rot * r.comOffset;
  Transform& t = r.rigidbody->transform();
  // Without a parent, local and world pose are the same, so the local setters suffice.
  if (t.parent()) {
    t.SetPosition(pos);
    t.SetRotation(rot);
  } else {
    t.SetLocalPosition(pos);
    t.SetLocalRotation(rot);
  }
  // Without this, the next BeforeStep would take the physics' own move for one made by code.
  r.watch.Capture(t);
}

void TransformSync::BackdateMovers() {
  // Bullet takes a kinematic body's velocity from where it was placed before.
  for (auto& owned : world_.records()) {
    PhysicsRecord& r = *owned;
    if (!r.mover() || !r.frameTracked) continue;
    btTransform before;
    // A mover at x = 10 with 5 m/s and a step of 0.02 s is backdated to 9.9, from which Bullet
    // gets 5 m/s again.
    btTransformUtil::integrateTransform(r.bt->getWorldTransform(), Bt(-r.frameVelocity), Bt(-r.frameAngularVelocity),
                                        world_.stepTime(), before);
    r.bt->setInterpolationWorldTransform(before);
  }
}

void TransformSync::BeforeStep() {
  world_.Prepare();
  leaving_.clear();
  bool reshaped = groups_.CheckMoved(world_.scene(), leaving_);
  for (auto& owned : world_.records()) {
    PhysicsRecord& r = *owned;
    if (!r.bt) continue;
    if (r.kind == PhysicsRecord::Kind::StaticGroup) continue;  // CheckMoved
    PoseWatch::Change change = r.watch.Check();
    // A collider that shifts within its body alters the body's shape, so even a plain move of a
    // child counts as a reshape.
    if (r.kind == PhysicsRecord::Kind::Body)
      for (const PoseWatch& child : static_cast<BodyRecord&>(r).childWatches)
        if (child.Check() != PoseWatch::Change::None) change = PoseWatch::Change::Reshaped;
    if (change == PoseWatch::Change::Reshaped) {
      r.dirty = true;
      reshaped = true;
      continue;
    }
    if (change != PoseWatch::Change::Moved) continue;
    if (r.kind == PhysicsRecord::Kind::Static && !static_cast<StaticRecord&>(r).moving) {
      // Code moves this collider: from now on it is kinematic, so it carries what stands on it.
      static_cast<StaticRecord&>(r).moving = true;
      r.dirty = true;
      reshaped = true;
      continue;
    }
    PlaceFromTransform(r);
  }
  // Comes after the placing above, because it steps back from the pose each mover has now.
  BackdateMovers();
  for (auto [group, child] : leaving_)
    if (!group->dirty) groups_.Leave(*group, child);
  reshaped = reshaped || !leaving_.empty();
  if (reshaped) world_.Reassign();  // a new parent may mean a new body
}

void TransformSync::AfterStep() {
  for (auto& owned : world_.records()) {
    PhysicsRecord& r = *owned;
    if (!r.dynamic()) continue;
    auto& body = static_cast<BodyRecord&>(r);
    HoldRotationLocks(*r.bt, body.rigidbody->constraints());
    const float limit = body.rigidbody->maxAngularVelocity();
    btVector3 w = r.bt->getAngularVelocity();
    // Scales the whole vector, which keeps the axis: with a limit of 7, (6, 8, 0) of length 10
    // becomes (4.2, 5.6, 0).
    if (w.length2() > limit * limit) r.bt->setAngularVelocity(w * (limit / w.length()));
    WriteTransform(body);
  }
  // Rays between steps see where things are now.
  world_.bullet().updateAabbs();
}

}  // namespace cr
