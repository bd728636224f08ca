#include "engine/physics/press_release.h"

#include <btBulletDynamicsCommon.h>

#include <limits>
#include <vector>

namespace cr {

namespace {

constexpr float kTouching = 0.01f;  // a contact point nearer than this touches
constexpr float kOpposed = -0.5f;   // the cosine between the press and the support below which they squeeze

bool Solid(const btCollisionObject& o) { return o.hasContactResponse(); }
bool Dynamic(const btCollisionObject& o) { return Solid(o) && !o.isStaticOrKinematicObject(); }
bool Mover(const btCollisionObject& o) { return Solid(o) && o.isKinematicObject(); }

// One side of a contact: the push that `other` gives `body` there (the sum of its touching points' normals).
struct Side {
  const btCollisionObject* body;
  const btCollisionObject* other;
  btPersistentManifold* manifold;
  bool bodyIsA;
  btVector3 push;
};

void AddSide(std::vector<Side>& sides, btPersistentManifold& m, bool bodyIsA) {
  const btCollisionObject* body = bodyIsA ? m.getBody0() : m.getBody1();
  const btCollisionObject* other = bodyIsA ? m.getBody1() : m.getBody0();
  btVector3 push(0, 0, 0);
  for (int i = 0; i < m.getNumContacts(); ++i) {
    const btManifoldPoint& p = m.getContactPoint(i);
    // The normal points from B to A: it pushes A out.
    if (p.getDistance() < kTouching) push += bodyIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
  }
  if (push.length2() > 1e-8f) sides.push_back({body, other, &m, bodyIsA, push.normalized()});
}

// The way out from under `piece` across the support's normal `up`: along whichever of the piece's own axes
// (those not mostly along `up`) its nearest side lies.
btVector3 WayOut(const btCollisionObject& piece, const btCollisionObject& body, const btVector3& up) {
  const btTransform& t = piece.getWorldTransform();
  btVector3 lo, hi;
  piece.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  const btVector3 offset = body.getWorldTransform().getOrigin() - t * ((lo + hi) * 0.5f);
  btVector3 best(0, 0, 0);
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis = t.getBasis().getColumn(i);
    btVector3 across = axis - up * axis.dot(up);
    if (across.length2() < 0.25f) continue;
    across.normalize();
    const float along = offset.dot(axis);
    for (const float sign : {1.f, -1.f}) {
      const float toSide = half[i] - sign * along;
      if (toSide < nearest) nearest = toSide, best = across * sign;
    }
  }
  return best;
}

}  // namespace

void ReleasePresses(btDispatcher& dispatcher, float dt, float erp) {
  std::vector<Side> sides;
  bool anyPress = false;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0 || !Solid(*m.getBody0()) || !Solid(*m.getBody1())) continue;
    for (const bool bodyIsA : {true, false}) {
      const btCollisionObject& body = bodyIsA ? *m.getBody0() : *m.getBody1();
      const btCollisionObject& other = bodyIsA ? *m.getBody1() : *m.getBody0();
      if (!Dynamic(body)) continue;
      AddSide(sides, m, bodyIsA);
      anyPress = anyPress || Mover(other);
    }
  }
  if (!anyPress) return;
  // The overlap that the solver takes back at the squeeze speed in one step.
  const float depth = erp > 0 ? PressReleasingWorld::kSqueezeSpeed * dt / erp : 0.f;
  for (const Side& press : sides) {
    if (!Mover(*press.other)) continue;
    // What holds the body against the piece: its other contacts (a compound body meets one piece with a
    // manifold for each of its parts, and none of them is support).
    btVector3 support(0, 0, 0);
    for (const Side& s : sides)
      if (s.body == press.body && s.other != press.other) support += s.push;
    if (support.length2() < 1e-8f) continue;
    support.normalize();
    if (press.push.dot(support) >= kOpposed) continue;
    const btVector3 out = WayOut(*press.other, *press.body, support);
    if (out.length2() < 0.5f) continue;
    const btVector3 normalOnB = press.bodyIsA ? out : -out;
    for (int i = 0; i < press.manifold->getNumContacts(); ++i) {
      btManifoldPoint& p = press.manifold->getContactPoint(i);
      if (p.getDistance() >= kTouching) continue;
      p.m_normalWorldOnB = normalOnB;
      p.m_distance1 = -depth;
      p.m_combinedFriction = 0;
      p.m_combinedRestitution = 0;
    }
  }
}

void PressReleasingWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  const float erp = solverInfo.m_splitImpulse ? solverInfo.m_erp2 : solverInfo.m_erp;
  ReleasePresses(*getDispatcher(), solverInfo.m_timeStep, erp);
  btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace cr
