#pragma once
// The trigger volume in front of a bridge: a car's "ColliderBottom" entering it starts the bridge.
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class TriggerPuenteVertical : public cr::Behaviour {
 public:
  cr::Ref<cr::GameObject> puenteVertical;  // the object carrying the PuenteVertical to start

  void OnTriggerEnter(cr::Collider& other) override;
};

void RegisterTriggerPuenteVertical(cr::TypeRegistry& types);
