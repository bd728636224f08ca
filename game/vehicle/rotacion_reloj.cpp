/*
 * Four pedal handlers only set two flags; Update reads them on the next frame, advances one angle
 * and writes the same local rotation to the wheels that are set. Awake fixes the other two angles,
 * so it has to run before the first turn.
 */
#include "game/vehicle/rotacion_reloj.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using namespace cr;

void rotacion_reloj::Awake() {
  // The holder's rotation as a quaternion, its components taken as degrees: (0, -90, 0) for an unrotated holder.
  const Quaternion q = transform().localRotation();
  x = q.x;
  y = q.y - 90;
  z = q.z;
  puedeGirar = false;
  giroInverso = false;
}

void rotacion_reloj::Update() {
  if (!puedeGirar) return;
  const float dt = services().time.deltaTime;
  // The step scales with frame time: at 0.02 s the angle moves by 7.2 degrees, down when
  // giroInverso is false and up when it is true.
  z += giroInverso ? 360 * dt : -360 * dt;
  const Quaternion r = EulerToQuaternion({x, y, z});
  for (const Ref<GameObject>* wheel : {&ruedaTD, &ruedaTI, &ruedaDD, &ruedaDI})
    if (GameObject* o = wheel->Get()) o->transform().SetLocalRotation(r);
}

void rotacion_reloj::girar() { puedeGirar = true; }

void rotacion_reloj::cancelGiro() { puedeGirar = false; }

void rotacion_reloj::frenar() {
  giroInverso = true;
  puedeGirar = true;
}

void rotacion_reloj::cancelFrenar() {
  giroInverso = false;
  puedeGirar = false;
}

void RegisterRotacionReloj(TypeRegistry& types) {
  types.Register<rotacion_reloj>("rotacion_reloj")
      .CR_FIELD(ruedaTD)
      .CR_FIELD(ruedaTI)
      .CR_FIELD(ruedaDD)
      .CR_FIELD(ruedaDI)
      .CR_HANDLER(girar)
      .CR_HANDLER(cancelGiro)
      .CR_HANDLER(frenar)
      .CR_HANDLER(cancelFrenar);
}
