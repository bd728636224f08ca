/*
 * Turns the transform that Awake stored by a step scaled to the frame's time: a 0.02 s frame adds
 * 40 x 0.02 = 0.8 degrees.
 */
#include "game/vehicle/gira_coche.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/transform.h"

using namespace cr;

void gira_coche::Awake() { coche_selecc = &transform(); }

void gira_coche::Update() {
  if (Transform* model = coche_selecc.Get())
    model->Rotate({0, 1, 0}, kDegreesPerSecond * services().time.deltaTime, Space::Self);
}

void RegisterGiraCoche(TypeRegistry& types) { types.Register<gira_coche>("gira_coche"); }
