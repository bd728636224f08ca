/*
 * Turns pedal calls into wheel spin: each handler sets both flags, so they are never true
 * together, and a spin lasts until another handler changes them, with Update passing them on every
 * frame.
 */
#include "game/vehicle/gira_rueda.h"

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/vehicle/wheel_spin.h"

using namespace cr;

void giraRueda::Update() { SpinWheels(ruedas, gira, girainverso, 360, services().time.deltaTime); }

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
  types.Register<giraRueda>("giraRueda").CR_FIELD(ruedas).CR_HANDLER(acelera).CR_HANDLER(frena).CR_HANDLER(nada);
}
