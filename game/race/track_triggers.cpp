/*
 * Advances a checkpoint chain: the next trigger goes on, the one given goes off.
 */
#include "game/race/track_triggers.h"

#include "engine/scene/game_object.h"

namespace triggers {

void OpenSiblingAndRetire(cr::GameObject& trigger, std::string_view opens) {
  if (cr::GameObject* parent = trigger.parent()) {
    for (const auto& child : parent->children()) {
      if (child->name == opens) {
        child->SetActive(true);
        break;
      }
    }
  }
  // Reached even when no sibling matched, so the trigger retires either way.
  trigger.SetActive(false);
}

}  // namespace triggers
