/*
 * Spins the wheels from angles it keeps itself: Awake takes them from the holder once, then Update
 * lowers z and writes one shared local rotation to each wheel that is set.
 */
#include "game/vehicle/girar_ruedas_ia.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace {

// Euler angles in (-180, 180], so an unrotated holder gives 0 rather than 360 - 0.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

void GirarRuedasIA::Awake() {
  const cr::Vector3 e = transform().localEulerAngles();
  x = Signed(e.x);
  // A holder y of 350 reads as -10 and is stored as -100.
  y = Signed(e.y) - 90;
  z = Signed(e.z);
}

void GirarRuedasIA::Update() {
  // Returning before the step means z, and so spinAngle(), stands still while no frames are drawn.
  if (!services().drawsFrames()) return;  // the spin is only seen
  z -= kDegreesPerSecond * services().time.deltaTime;
  const cr::Quaternion r = cr::EulerToQuaternion({x, y, z});
  for (const auto* wheel : {&ruedaTD, &ruedaTI, &ruedaDD, &ruedaDI})
    if (cr::GameObject* w = wheel->Get()) w->transform().SetLocalRotation(r);
}

void RegisterGirarRuedasIA(cr::TypeRegistry& types) {
  types.Register<GirarRuedasIA>("GirarRuedasIA")
      .CR_FIELD(ruedaTD)
      .CR_FIELD(ruedaTI)
      .CR_FIELD(ruedaDD)
      .CR_FIELD(ruedaDI);
}
