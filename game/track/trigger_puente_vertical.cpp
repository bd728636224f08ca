/*
 * Turns a car's entry into a trigger volume into a call of activateMove on the referenced bridge.
 * The load check covers both ends of that link: a trigger collider here and a PuenteVertical
 * there.
 */
#include "game/track/trigger_puente_vertical.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "game/track/puente_vertical.h"
#include "game/track/track_checks.h"

void TriggerPuenteVertical::OnTriggerEnter(cr::Collider& other) {
  if (other.gameObject().name != kCarBottomCollider) return;
  // Each matching entry restarts the leg, even while the bridge is already moving.
  if (cr::GameObject* bridge = puenteVertical.Get())
    if (auto* mover = bridge->GetComponent<PuenteVertical>()) mover->activateMove();
}

void RegisterTriggerPuenteVertical(cr::TypeRegistry& types) {
  types.Register<TriggerPuenteVertical>("TriggerPuenteVertical")
      .Field("puenteVertical", &TriggerPuenteVertical::puenteVertical)
      .Check([](const TriggerPuenteVertical& t, std::string& field) -> std::string {
        // This failure leaves `field` untouched, because the fault lies with the object and not
        // with one of its fields.
        if (auto e = CheckTriggerVolume(t); !e.empty()) return e;
        return CheckNamedComponent<PuenteVertical>(t.puenteVertical, "puenteVertical", "PuenteVertical", field);
      });
}
