#pragma once
// The garage turntable: turns its own object about its up axis at 40 degrees per second of game time,
// clockwise seen from above.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class Transform;
class TypeRegistry;
}  // namespace cr

class gira_coche : public cr::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 40;

  void Awake() override;
  void Update() override;

 private:
  cr::Ref<cr::Transform> coche_selecc;
};

void RegisterGiraCoche(cr::TypeRegistry& types);
