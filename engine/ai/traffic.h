#pragma once
// The cars of a scene that an AI driver keeps off: every car with a driving controller, and the player's
// active vehicle (the active object tagged "Player"). One per scene: scene().Service<Traffic>().
#include <vector>

#include "engine/ai/pilot.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace cr {

class Rigidbody;

class Traffic final : public SceneService {
 public:
  explicit Traffic(Scene& scene) : scene_(scene) {}

  void Add(Rigidbody& car);
  void Remove(Rigidbody& car);
  // The active cars other than `self`, the player's vehicle included.
  void Gather(const GameObject* self, std::vector<Obstacle>& out);
  // The player's active vehicle, found again when the one it had went inactive (at most once a second).
  GameObject* Player();

 private:
  Scene& scene_;
  std::vector<Ref<Rigidbody>> cars_;
  Ref<GameObject> player_;
  double nextPlayerSearch_ = -1;
};

}  // namespace cr
