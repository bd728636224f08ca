/*
 * Looks up the component on the car at each call and enables or disables it, keeping no reference
 * between calls.
 */
#include "game/race/opponent_ai.h"

#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/scene/game_object.h"

void SetDrivingController(cr::GameObject& car, bool on) {
  if (auto* c = car.GetComponent<cr::CarController>()) c->SetEnabled(on);
}

void SetWaypointDriver(cr::GameObject& car, bool on) {
  if (auto* c = car.GetComponent<cr::WaypointDriver>()) c->SetEnabled(on);
}
