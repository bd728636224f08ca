#pragma once
// Inside the physics: after each step, finds the collider pairs that began to touch and hands their
// OnTriggerEnter / OnCollisionEnter to the behaviours. A pair stays known while Bullet keeps a contact for
// it, so a resting contact that flickers around zero distance does not enter again.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision.h"

namespace cr {

class Collider;
class Component;
class GameObject;
class PhysicsWorld;

class ContactTracker {
 public:
  explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

  void Collect();
  void Deliver();

 private:
  struct Touch {
    uint64_t key;
    Collider* a;
    Collider* b;
    const void* manifold;
    float minDistance;
    bool trigger;
  };
  struct TriggerEvent {
    Ref<Collider> trigger, other;
  };
  struct CollisionEvent {
    Ref<Collider> a, b;
    Collision forA;
  };
  void AddCollision(const Touch& t);
  void SendTrigger(GameObject& to, Collider& other, const Ref<Collider>& a, const Ref<Collider>& b);
  void SendCollision(GameObject& to, const Collision& c, const Ref<Collider>& a, const Ref<Collider>& b);
  void Targets(GameObject& obj);

  PhysicsWorld& world_;
  std::vector<Touch> touches_;
  std::vector<uint64_t> known_, nextKnown_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<CollisionEvent> collisionEvents_;
  std::vector<Ref<Component>> targets_;
};

}  // namespace cr
