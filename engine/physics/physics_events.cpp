/*
 * Turns Bullet's contact manifolds into enter events and sends them to the components on both
 * sides. Collect() reduces the manifolds to one touch per collider pair, compares the pairs with
 * those known from the last call and queues an event for each new one. Deliver() then empties the
 * queues and runs the callbacks. Since a callback may disable or destroy things, events hold Refs,
 * and both colliders are checked again before each component is called.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// A new solid contact counts from this distance; a known one lasts while Bullet keeps any point of it.
constexpr float kTouchDistance = 0.005f;

const PhysicsRecord* RecordOf(const btCollisionObject* o) {
  return static_cast<const PhysicsRecord*>(o->getUserPointer());
}

bool Live(const Ref<Collider>& c) {
  const Collider* p = c.Get();
  return p && p->isActiveAndEnabled();
}

// Before the step for a body that forces move; a kinematic or moved static one moves as the step moved it.
Vector3 VelocityAt(const PhysicsRecord& r, const Vector3& p) {
  // The step has already changed a dynamic body's velocity by the time contacts are read, so the
  // values recorded before it are used, with the spin's share at p added.
  if (r.dynamic()) return r.preVelocity + glm::cross(r.preAngularVelocity, p - r.preCenter);
  if (!r.bt || !r.bt->isKinematicObject()) return Vector3(0);
  return Cr(r.bt->getVelocityInLocalPoint(btVector3(p.x, p.y, p.z) - r.bt->getCenterOfMassPosition()));
}

// The same collision seen from the other side: a relative velocity of (0, -10, 0) becomes (0, 10,
// 0) and each normal flips, while points and separations stay as they are.
Collision Mirror(const Collision& c, Collider& self) {
  Collision m;
  m.collider = &self;
  m.rigidbody = self.attachedRigidbody();
  m.relativeVelocity = -c.relativeVelocity;
  m.contacts = c.contacts;
  for (ContactPoint& p : m.contacts) {
    std::swap(p.thisCollider, p.otherCollider);
    p.normal = -p.normal;
  }
  return m;
}

}  // namespace

void ContactTracker::Collect() {
  touches_.clear();
  btCollisionDispatcher* dispatcher = static_cast<btCollisionDispatcher*>(world_.bullet().getDispatcher());
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const PhysicsRecord* r0 = RecordOf(m->getBody0());
    const PhysicsRecord* r1 = RecordOf(m->getBody1());
    if (!r0 || !r1) continue;
    const bool t0 = r0->kind == PhysicsRecord::Kind::Trigger, t1 = r1->kind == PhysicsRecord::Kind::Trigger;
    // The first point names the colliders for the whole manifold.
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = r0->ColliderAt(first.m_partId0, first.m_index0);
    Collider* c1 = r1->ColliderAt(first.m_partId1, first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (t0 || t1) {
      const PhysicsRecord& trigger = t0 ? *r0 : *r1;
      const PhysicsRecord& other = t0 ? *r1 : *r0;
      // A trigger with no body of its own reports only colliders whose record is a Body.
      if (!trigger.attachedBody() && other.kind != PhysicsRecord::Kind::Body) continue;
    } else if (!r0->dynamic() && !r1->dynamic()) {
      continue;
    }
    float minDistance = first.getDistance();
    for (int k = 1; k < points; ++k) minDistance = std::min(minDistance, m->getContactPoint(k).getDistance());
    // Smaller id first, so ids 7 and 3 give the same key in either order. Each id must fit in 32
    // bits for keys to stay distinct.
    const uint64_t lo = std::min(c0->id_, c1->id_), hi = std::max(c0->id_, c1->id_);
    touches_.push_back({lo << 32 | hi, c0, c1, m, minDistance, t0 || t1});
  }
  // Sorting by key brings a pair's manifolds together, closest first. It also leaves nextKnown_ in
  // ascending order, which the binary search needs on the next call.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
    return a.key != b.key ? a.key < b.key : a.minDistance < b.minDistance;
  });

  nextKnown_.clear();
  for (size_t i = 0; i < touches_.size(); ++i) {
    const Touch& t = touches_[i];
    if (i > 0 && touches_[i - 1].key == t.key) continue;  // the closest manifold of the pair speaks for it
    const bool known = std::binary_search(known_.begin(), known_.end(), t.key);
    if (known) {
      nextKnown_.push_back(t.key);
      continue;
    }
    // A trigger has to touch or overlap; a solid pair may enter slightly early, at 0.004 but not
    // at 0.02. A pair turned away here is not remembered, so it is tried again next time.
    if (t.minDistance > (t.trigger ? 0.f : kTouchDistance)) continue;
    nextKnown_.push_back(t.key);
    if (t.trigger) {
      const bool aIsTrigger = t.a->isTrigger();
      triggerEvents_.push_back({aIsTrigger ? t.a : t.b, aIsTrigger ? t.b : t.a});
    } else {
      AddCollision(t);
    }
  }
  // A pair that no longer has any contact point is absent from the new list, so it can enter again
  // later.
  known_.swap(nextKnown_);
}

void ContactTracker::AddCollision(const Touch& t) {
  const auto* m = static_cast<const btPersistentManifold*>(t.manifold);
  const PhysicsRecord& ra = *RecordOf(m->getBody0());
  const PhysicsRecord& rb = *RecordOf(m->getBody1());
  CollisionEvent e;
  e.a = t.a;
  e.b = t.b;
  Collision& c = e.forA;
  c.collider = t.b;
  c.rigidbody = t.b->attachedRigidbody();
  for (int k = 0; k < m->getNumContacts(); ++k) {
    const btManifoldPoint& p = m->getContactPoint(k);
    ContactPoint cp;
    // Each side has its own surface point; the midpoint serves both, so Mirror() can leave it
    // alone.
    cp.point = (Cr(p.getPositionWorldOnA()) + Cr(p.getPositionWorldOnB())) * 0.5f;
    cp.normal = Cr(p.m_normalWorldOnB);  // from B toward A
    cp.thisCollider = t.a;
    cp.otherCollider = t.b;
    cp.separation = p.getDistance();
    c.contacts.push_back(cp);
  }
  // Never empty: Collect() passes over manifolds without points.
  const Vector3 at = c.contacts.front().point;
  c.relativeVelocity = VelocityAt(ra, at) - VelocityAt(rb, at);
  collisionEvents_.push_back(std::move(e));
}

// Copies the list first, because a callback may add or remove components while it is being gone
// through. The Refs let SendTrigger() and SendCollision() pass over one that has since been
// destroyed.
void ContactTracker::Targets(GameObject& obj) {
  targets_.clear();
  for (const auto& c : obj.components()) targets_.push_back(Ref<Component>(c.get()));
}

void ContactTracker::SendTrigger(GameObject& to, Collider& other, const Ref<Collider>& a, const Ref<Collider>& b) {
  Targets(to);
  for (const auto& ref : targets_) {
    if (!Live(a) || !Live(b)) return;  // a callback switched one of the two off
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
  }
}

void ContactTracker::SendCollision(GameObject& to, const Collision& collision, const Ref<Collider>& a,
                                   const Ref<Collider>& b) {
  Targets(to);
  for (const auto& ref : targets_) {
    if (!Live(a) || !Live(b)) return;
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnCollisionEnter(collision);
  }
}

void ContactTracker::Deliver() {
  // Events of this step only; callbacks cannot step the world, so nothing is added meanwhile.
  std::vector<TriggerEvent> triggers;
  triggers.swap(triggerEvents_);
  std::vector<CollisionEvent> collisions;
  collisions.swap(collisionEvents_);

  // To each collider's object, then to its body's object when that is another object.
  auto sides = [](Collider& self, auto&& send) {
    send(self.gameObject());
    // The body is often on the collider's own object; without this comparison its components would
    // be called twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) send(rb->gameObject());
  };
  for (const TriggerEvent& e : triggers) {
    if (!Live(e.trigger) || !Live(e.other)) continue;
    Collider& trigger = *e.trigger;
    Collider& other = *e.other;
    sides(trigger, [&](GameObject& o) { SendTrigger(o, other, e.trigger, e.other); });
    // The first side's callbacks may have disabled or destroyed either collider, and then the
    // other side hears nothing.
    if (!Live(e.trigger) || !Live(e.other)) continue;
    sides(other, [&](GameObject& o) { SendTrigger(o, trigger, e.trigger, e.other); });
  }
  for (const CollisionEvent& e : collisions) {
    if (!Live(e.a) || !Live(e.b)) continue;
    Collider& a = *e.a;
    Collider& b = *e.b;
    sides(a, [&](GameObject& o) { SendCollision(o, e.forA, e.a, e.b); });
    if (!Live(e.a) || !Live(e.b)) continue;
    const Collision forB = Mirror(e.forA, a);
    sides(b, [&](GameObject& o) { SendCollision(o, forB, e.a, e.b); });
  }
}

}  // namespace cr
