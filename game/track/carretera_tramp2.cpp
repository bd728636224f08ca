/*
 * Ends a trap section's stream when a car enters this trigger, by clearing canInstan on the
 * CarreteraTramp that the named object carries. Traps already running finish their run.
 */
#include "game/track/carretera_tramp2.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/track/carretera_tramp.h"
#include "game/track/track_checks.h"

void CarreteraTramp2::OnTriggerEnter(cr::Collider& other) {
  const std::string& name = other.gameObject().name;
  services().log.Info(name);
  if (name != kCarBottomCollider) return;
  // An empty reference or an object without the component is skipped, and repeated entries change
  // nothing more.
  if (cr::GameObject* section = carreteraPrincipal.Get())
    if (auto* tramp = section->GetComponent<CarreteraTramp>()) tramp->canInstan = false;
}

void RegisterCarreteraTramp2(cr::TypeRegistry& types) {
  types.Register<CarreteraTramp2>("CarreteraTramp2")
      .CR_FIELD(carreteraPrincipal)
      .Check([](const CarreteraTramp2& t, std::string& field) -> std::string {
        if (auto e = CheckTriggerVolume(t); !e.empty()) return e;
        return CheckNamedComponent<CarreteraTramp>(t.carreteraPrincipal, "carreteraPrincipal", "CarreteraTramp", field);
      });
}
