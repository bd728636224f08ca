#pragma once
// A bridge that stays where the scene put it until a car reaches its trigger (TriggerPuenteVertical); from
// then on it shuttles between its two world-space markers, resting 1 second at each end.
#include "game/track/shuttle_mover.h"

namespace cr {
class TypeRegistry;
}

class PuenteVertical : public ShuttleMover {
 public:
  PuenteVertical() : ShuttleMover(1, true) {}

  void Awake() override;
  // Starts a leg from startMarker to endMarker now: the bridge jumps to startMarker. A pending rest is left
  // to run out, and then swaps the ends as usual.
  void activateMove();

 protected:
  cr::Transform* Piece() const override;
};

void RegisterPuenteVertical(cr::TypeRegistry& types);
