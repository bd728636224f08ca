/*
 * Looks through the component's own colliders and passes at the first trigger; an object with no
 * colliders gets the error text too.
 */
#include "game/track/track_checks.h"

#include "engine/physics/collider.h"

std::string CheckTriggerVolume(const cr::Component& component) {
  for (const cr::Collider* c : component.gameObject().GetComponents<cr::Collider>())
    if (c->isTrigger()) return "";
  return "its object has no trigger collider (a collider with \"isTrigger\": true) for the cars to enter";
}
