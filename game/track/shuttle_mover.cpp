#include "game/track/shuttle_mover.h"

#include <cmath>
#include <sstream>

#include "engine/game_services.h"
#include "engine/scene/transform.h"
#include "game/track/shuttle.h"

using namespace cr;

void ShuttleMover::BeginLeg() {
  move = true;
  startTime = services().time.time;
  journeyLength = glm::distance(startMarker, endMarker);
}

void ShuttleMover::BeginAlongAxis(int axis, float from, float to) {
  const Transform* piece = Piece();
  const Vector3 p = piece ? piece->localPosition() : Vector3(0, 0, 0);
  startMarker = endMarker = p;
  startMarker[axis] = from;
  endMarker[axis] = to;
  BeginLeg();
}

void ShuttleMover::Update() {
  if (!move) return;
  Transform* piece = Piece();
  if (!piece) return;
  const double clock = services().time.time;
  const ShuttleRun run{startMarker, endMarker, startTime, journeyLength};
  PlacePiece(*piece, run.PositionAt(clock, speed));
  // The clock decides arrival as well as the position read back: far from the origin, or under a scaled
  // parent, a world position need not come back within 1e-5 of the marker, and the piece would hang there.
  if (run.ArrivedAt(clock, speed) || CloseToEnd(PiecePosition(*piece), endMarker)) {
    move = false;
    Rest();
  }
}

void ShuttleMover::Rest() {
  resting_ = true;
  restStart_ = services().time.time;
  StartRoutine(changeSide(restDelay_));
}

Vector3 ShuttleMover::PositionAhead(double clock) const {
  const Transform* piece = Piece();
  const Vector3 now = piece ? PiecePosition(*piece) : startMarker;
  if (!(journeyLength > 0) || !(speed > 0) || (!move && !resting_)) return now;
  const double leg = journeyLength / speed;
  // The leg under way, or the one that follows the rest.
  Vector3 from = startMarker, to = endMarker;
  double legStart = startTime;
  if (!move) {
    const double restEnd = restStart_ + restDelay_;
    if (clock <= restEnd) return now;
    std::swap(from, to);
    legStart = restEnd;
  }
  if (clock <= legStart) return now;
  // Whole cycles (a leg and a rest each way) bring it back to the same leg.
  const double cycle = 2 * (leg + restDelay_);
  double t = std::fmod(clock - legStart, cycle);
  if (t >= leg + restDelay_) {
    t -= leg + restDelay_;
    std::swap(from, to);
  }
  if (t >= leg) return to;
  return from + (to - from) * static_cast<float>(t / leg);
}

Routine ShuttleMover::changeSide(float delay) {
  co_await WaitForSeconds(delay);
  resting_ = false;
  move = true;
  std::swap(startMarker, endMarker);
  startTime = services().time.time;
}

void ShuttleMover::OnEnable() {
  // Routines end when the object goes inactive; a rest cut short that way starts again, or the piece would
  // wait for ever.
  if (resting_) Rest();
}

Vector3 ShuttleMover::PiecePosition(const Transform& piece) const {
  return worldSpace_ ? piece.position() : piece.localPosition();
}

void ShuttleMover::PlacePiece(Transform& piece, const Vector3& at) const {
  if (worldSpace_)
    piece.SetPosition(at);
  else
    piece.SetLocalPosition(at);
}

std::string CheckShuttleSpeed(float speed, std::string& field) {
  if (speed > 0) return "";
  field = "speed";
  std::ostringstream s;
  s << "must be above 0 (it is " << speed << "): the piece would never reach its end";
  return s.str();
}

std::string CheckShuttleEnds(const Vector3& start, const Vector3& end, const char* startName, const char* endName,
                             std::string& field) {
  if (start != end) return "";
  field = endName;
  return std::string("is the same as ") + startName + ": the two ends coincide and the piece has nowhere to go";
}
