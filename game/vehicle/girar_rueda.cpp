#include "game/vehicle/girar_rueda.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/transform.h"

void GirarRueda::Awake() { z = transform().localEulerAngles().z; }

void GirarRueda::Update() {
  z += kDegreesPerSecond * services().time.deltaTime;
  // The other two angles are read afresh, so whatever else turns the wheel (steering) keeps its say.
  const cr::Vector3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, z});
}

void RegisterGirarRueda(cr::TypeRegistry& types) { types.Register<GirarRueda>("GirarRueda"); }
