#include "game/race/opponent_ai.h"

#include "engine/scene/game_object.h"

void SetDrivingController(cr::GameObject& car, bool on) {
  if (cr::Component* c = car.GetComponent("CarController")) c->SetEnabled(on);
}

void SetWaypointDriver(cr::GameObject& car, bool on) {
  if (cr::Component* c = car.GetComponent("WaypointDriver")) c->SetEnabled(on);
}
