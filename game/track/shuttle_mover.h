#pragma once
// The shuttle movement shared by the bridge, the sliding ramp, the elevator, the road barrier and the
// container: a piece goes from startMarker to endMarker at `speed`, rests, swaps the ends and goes back, for
// ever. The piece is placed by position every frame (colliders on it carry and push the cars); what each
// member differs in is data: which piece moves, in which space, the rest time and how the first leg begins.
#include <string>

#include "engine/core/math.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class Transform;
}

class ShuttleMover : public cr::Behaviour {
 public:
  // Where the current leg starts and ends, in the space of the position the member sets.
  cr::Vector3 startMarker{0, 0, 0};
  cr::Vector3 endMarker{0, 0, 0};
  float speed = 1;  // units of that space per second

  void Update() override;
  void OnEnable() override;

  // After `delay` seconds of game clock: swap the ends and start the next leg. Started by the member itself
  // when a leg ends.
  cr::Routine changeSide(float delay);

  // Where the piece will be at `clock` (now or ahead, in the space of the position the member sets) if it keeps
  // its cycle: the leg under way or the rest, then legs and rests in turn. Where it is now while idle.
  cr::Vector3 PositionAhead(double clock) const;

  bool moving() const { return move; }
  bool resting() const { return resting_; }
  float restDelay() const { return restDelay_; }
  double legStartTime() const { return startTime; }
  float length() const { return journeyLength; }

 protected:
  ShuttleMover(float restDelay, bool worldSpace) : restDelay_(restDelay), worldSpace_(worldSpace) {}

  // The object whose position the shuttle sets; null stops it.
  virtual cr::Transform* Piece() const = 0;
  // A leg from startMarker to endMarker begins now.
  void BeginLeg();
  // The markers are the piece's local position with coordinate `axis` (0 x, 1 y) set to `from` and `to`,
  // and the first leg begins now.
  void BeginAlongAxis(int axis, float from, float to);

  double startTime = 0;
  float journeyLength = 0;
  bool move = false;

 private:
  void Rest();
  cr::Vector3 PiecePosition(const cr::Transform& piece) const;
  void PlacePiece(cr::Transform& piece, const cr::Vector3& at) const;

  const float restDelay_;
  const bool worldSpace_;
  bool resting_ = false;  // a changeSide is pending
  double restStart_ = 0;  // game clock when the rest began
};

// Load-time checks every member shares ("" when fine, else what is wrong and `field` the field at fault):
// a speed above 0, and two ends apart (`startName`/`endName` name the fields that give them).
std::string CheckShuttleSpeed(float speed, std::string& field);
std::string CheckShuttleEnds(const cr::Vector3& start, const cr::Vector3& end, const char* startName,
                             const char* endName, std::string& field);
