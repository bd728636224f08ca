#include "game/vehicle/tubo_script.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/transform.h"

void TuboScript::Update() {
  if (speed == 0) return;
  transform().Rotate(cr::Vec3::forward, speed * runtime().time.deltaTime, cr::Space::Self);
}

void RegisterTuboScript(cr::TypeRegistry& types) {
  types.Register<TuboScript>("TuboScript").Field("speed", &TuboScript::speed);
}
