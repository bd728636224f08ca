/*
 * Keeps references to registered car bodies and turns them into positions and velocities for a
 * driver to avoid. Gather walks the registered cars first and then adds the player's object if the
 * walk did not meet it. Player remembers the tagged object between calls, so the scene is not
 * searched for every driver.
 */
#include "engine/ai/traffic.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace cr {

void Traffic::Add(Rigidbody& car) {
  if (std::find(cars_.begin(), cars_.end(), &car) == cars_.end()) cars_.emplace_back(&car);
}

void Traffic::Remove(Rigidbody& car) {
  std::erase_if(cars_, [&car](const Ref<Rigidbody>& r) { return !r || r.Get() == &car; });
}

GameObject* Traffic::Player() {
  GameObject* p = player_.Get();
  if (p && p->activeInHierarchy() && p->CompareTag("Player")) return p;
  const double now = scene_.context().time.time;
  // Until the next search is due this returns null. The starting value of -1 lets a clock at 0
  // search at once.
  if (now < nextPlayerSearch_) return nullptr;
  nextPlayerSearch_ = now + 1;
  player_ = scene_.FindWithTag("Player");
  return player_.Get();
}

void Traffic::Gather(const GameObject* self, std::vector<Obstacle>& out) {
  out.clear();
  GameObject* player = Player();
  bool playerListed = false;
  for (const Ref<Rigidbody>& ref : cars_) {
    Rigidbody* rb = ref.Get();
    if (!rb || !rb->gameObject().activeInHierarchy() || &rb->gameObject() == self) continue;
    playerListed = playerListed || &rb->gameObject() == player;
    out.push_back({rb->transform().position(), rb->velocity()});
  }
  // When the player is the asking car, the loop skipped it before marking it as listed, so it
  // needs its own test here.
  if (!player || playerListed || player == self) return;
  const Rigidbody* body = player->GetComponent<Rigidbody>();
  if (!body) body = player->GetComponentInChildren<Rigidbody>();
  if (body)
    out.push_back({body->transform().position(), body->velocity()});
  else
    out.push_back({player->transform().position(), Vector3(0)});
}

}  // namespace cr
