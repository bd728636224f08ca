#include "game/race/cuenta_atras.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/race/opponent_ai.h"
#include "game/state/save_keys.h"

template <class Fn>
void CuentaAtras::ForEachEntry(size_t i, Fn fn) {
  for (auto* list : {&coches1, &coches2, &coches3, &coches4, &coches5, &coches6})
    if (i < list->size())
      if (cr::GameObject* car = (*list)[i].Get()) fn(*car);
}

void CuentaAtras::Show(int state) {
  cr::Image* light = semaforo.Get();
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
  const bool timeTrial = runtime().prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTimeTrial;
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
  Show(3);
  if (runtime().prefs().GetInt(keys::kModo, keys::kModoDefault) != keys::kModeTimeTrial) Release(true);
  co_await cr::WaitForSeconds(0.1);
  if (cr::GameObject* o = fondoCuentaAtras.Get()) o->SetActive(false);
  gameObject().SetActive(false);
}

void RegisterCuentaAtras(cr::TypeRegistry& types) {
  types.Register<CuentaAtras>("CuentaAtras")
      .Field("semaforo", &CuentaAtras::semaforo)
      .Field("fondoCuentaAtras", &CuentaAtras::fondoCuentaAtras)
      .Field("coches1", &CuentaAtras::coches1)
      .Field("coches2", &CuentaAtras::coches2)
      .Field("coches3", &CuentaAtras::coches3)
      .Field("coches4", &CuentaAtras::coches4)
      .Field("coches5", &CuentaAtras::coches5)
      .Field("coches6", &CuentaAtras::coches6)
      .Field("colores", &CuentaAtras::colores);
}
