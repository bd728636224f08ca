/*
 * Runs the start sequence from Awake: it shows the light's first state, holds the opponents or, in
 * time trial, deactivates them, and starts a coroutine. The coroutine steps the light and releases
 * the cars with the last state. Both read the game mode from the saved preferences, and both reach
 * the cars through the same walk over the six lists.
 */
#include "game/race/cuenta_atras.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/race/opponent_ai.h"
#include "game/state/save_keys.h"

template <class Fn>
void CuentaAtras::ForEachEntry(size_t i, Fn fn) {
  // Short lists and empty references are skipped, so the lists may differ in length. Callers count
  // up to coches1.size(), so with 4 entries there a fifth in coches2 is never reached.
  for (auto* list : {&coches1, &coches2, &coches3, &coches4, &coches5, &coches6})
    if (i < list->size())
      if (cr::GameObject* car = (*list)[i].Get()) fn(*car);
}

void CuentaAtras::Show(int state) {
  cr::Image* light = semaforo.Get();
  // A state without a sprite leaves the light as it was: with three sprites, Show(3) changes
  // nothing.
  if (light && state < static_cast<int>(colores.size())) light->sprite = colores[state];
}

void CuentaAtras::Release(bool on) {
  for (size_t i = 0; i < coches1.size(); ++i) {
    ForEachEntry(i, [on](cr::GameObject& car) { SetDrivingController(car, on); });
    ForEachEntry(i, [on](cr::GameObject& car) { SetWaypointDriver(car, on); });
  }
}

void CuentaAtras::Awake() {
  if (cr::GameObject* o = fondoCuentaAtras.Get()) o->SetActive(true);
  Show(0);
  const bool timeTrial = services().prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTimeTrial;
  if (timeTrial) {
    for (size_t i = 0; i < coches1.size(); ++i) ForEachEntry(i, [](cr::GameObject& car) { car.SetActive(false); });
  } else {
    Release(false);
  }
  StartRoutine(semaforoRoutine());
}

cr::Routine CuentaAtras::semaforoRoutine() {
  co_await cr::WaitForSeconds(1);
  Show(1);
  co_await cr::WaitForSeconds(1);
  Show(2);
  co_await cr::WaitForSeconds(0.8);
  // Comes 2.8 seconds of waiting after the start (1 + 1 + 0.8).
  Show(3);
  if (services().prefs().GetInt(keys::kModo, keys::kModoDefault) != keys::kModeTimeTrial) Release(true);
  co_await cr::WaitForSeconds(0.1);
  if (cr::GameObject* o = fondoCuentaAtras.Get()) o->SetActive(false);
  gameObject().SetActive(false);
}

void RegisterCuentaAtras(cr::TypeRegistry& types) {
  types.Register<CuentaAtras>("CuentaAtras")
      .CR_FIELD(semaforo)
      .CR_FIELD(fondoCuentaAtras)
      .CR_FIELD(coches1)
      .CR_FIELD(coches2)
      .CR_FIELD(coches3)
      .CR_FIELD(coches4)
      .CR_FIELD(coches5)
      .CR_FIELD(coches6)
      .CR_FIELD(colores);
}
