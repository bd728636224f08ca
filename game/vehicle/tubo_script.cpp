/*
 * Adds a turn scaled by frame time, so a speed of 90 gives 1.8 degrees in 0.02 s.
 */
#include "game/vehicle/tubo_script.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/transform.h"

void TuboScript::Update() {
  if (speed == 0) return;
  transform().Rotate(cr::Vec3::forward, speed * services().time.deltaTime, cr::Space::Self);
}

void RegisterTuboScript(cr::TypeRegistry& types) { types.Register<TuboScript>("TuboScript").CR_FIELD(speed); }
