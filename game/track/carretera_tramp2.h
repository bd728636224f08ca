#pragma once
// The trigger further on along a trap section: a car's "ColliderBottom" entering it stops the section from
// replacing its arriving traps, so the stream runs out.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class CarreteraTramp2 : public cr::Behaviour {
 public:
  cr::Ref<cr::GameObject> carreteraPrincipal;  // the section's object, with its CarreteraTramp

  void OnTriggerEnter(cr::Collider& other) override;
};

void RegisterCarreteraTramp2(cr::TypeRegistry& types);
