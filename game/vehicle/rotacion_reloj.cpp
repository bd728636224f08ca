#include "game/vehicle/rotacion_reloj.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using namespace cr;

bool rotacion_reloj::puedeGirar = false;

void rotacion_reloj::Awake() {
  // The holder's rotation as a quaternion, its components taken as degrees: (0, -90, 0) for an unrotated holder.
  const Quaternion q = transform().localRotation;
  x = q.x;
  y = q.y - 90;
  z = q.z;
  puedeGirar = false;
  giroInverso = false;
}

void rotacion_reloj::Update() {
  if (!puedeGirar) return;
  const float dt = runtime().time.deltaTime;
  z += giroInverso ? 360 * dt : -360 * dt;
  const Quaternion r = EulerToQuaternion({x, y, z});
  for (const Ref<GameObject>* wheel : {&ruedaTD, &ruedaTI, &ruedaDD, &ruedaDI})
    if (GameObject* o = wheel->Get()) o->transform().localRotation = r;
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
      .Field("ruedaTD", &rotacion_reloj::ruedaTD)
      .Field("ruedaTI", &rotacion_reloj::ruedaTI)
      .Field("ruedaDD", &rotacion_reloj::ruedaDD)
      .Field("ruedaDI", &rotacion_reloj::ruedaDI)
      .Handler("girar", &rotacion_reloj::girar)
      .Handler("cancelGiro", &rotacion_reloj::cancelGiro)
      .Handler("frenar", &rotacion_reloj::frenar)
      .Handler("cancelFrenar", &rotacion_reloj::cancelFrenar);
}
