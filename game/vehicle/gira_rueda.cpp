#include "game/vehicle/gira_rueda.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "game/vehicle/wheel_spin.h"

using namespace cr;

void giraRueda::Update() { SpinWheels(ruedas, gira, girainverso, 360, runtime().time.deltaTime); }

void giraRueda::acelera() {
  gira = true;
  girainverso = false;
}

void giraRueda::frena() {
  gira = false;
  girainverso = true;
}

void giraRueda::nada() {
  gira = false;
  girainverso = false;
}

void RegisterGiraRueda(TypeRegistry& types) {
  types.Register<giraRueda>("giraRueda")
      .Field("ruedas", &giraRueda::ruedas)
      .Handler("acelera", &giraRueda::acelera)
      .Handler("frena", &giraRueda::frena)
      .Handler("nada", &giraRueda::nada);
}
