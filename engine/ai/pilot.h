#pragma once
// The car AI's driving mind, shared by the opponents' waypoint driver and the player's autopilot: given the
// car's pose and speed, the racing line and the cars around, it chooses steering, throttle and brake.
//
// - Steering: pure pursuit of a point on the line a look-ahead ahead (a fixed part plus a time at the current
//   speed), shifted sideways by the driver's chosen lane.
// - Speed: the speed profile at the point it reaches after its reaction time, so it brakes before curves
//   from the curvature ahead; lower when it points away from the line or runs off it.
// - Traffic: a slower car ahead on its lane makes it pick a lane beside that car when there is room, or
//   follow at a distance; a car alongside pushes it over.
// - Hazards (engine/ai/road_hazard.h) across its lane ahead, such as a barrier that rises out of the road: it
//   times them from the height each will have when it gets there against its car's clearance, easing off to
//   meet a low moment or stopping short to wait for one (a wait is not being stuck). Where it would have to slow
//   and the road beside the hazard is within its reach, it goes round instead.
// - Recovery: no progress while it wants to go (stuck), or the line behind it (turned round), backs it up
//   steering the nose toward the line, then it drives on. No progress for a long time, lying on its side or
//   being far from the line for long asks for a reset onto the line (the caller decides).
#include <memory>
#include <span>

#include "engine/ai/racing_line.h"
#include "engine/ai/road_hazard.h"
#include "engine/ai/speed_profile.h"
#include "engine/core/math.h"

namespace cr {

struct CarState {
  Vector3 position{0};
  Vector3 forward{0, 0, 1};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 velocity{0};
};

// Another car to keep off.
struct Obstacle {
  Vector3 position{0};
  Vector3 velocity{0};
};

struct PilotCommand {
  float steer = 0;      // -1 full left .. 1 full right, in proportion to the angle to the target
  float curvature = 0;  // 1/m, positive right: the arc to the target, for cars that can steer by geometry
  float throttle = 0;   // 0..1: drive (backwards when `reverse`)
  float brake = 0;      // 0..1
  bool reverse = false;
  bool reset = false;  // the pilot has given up: put the car back on the line
};

struct PilotTuning {
  SpeedLimits limits;
  float lookAhead = 5;          // metres, plus lookAheadTime x speed
  float lookAheadTime = 0.45f;  // seconds
  float steerFullAngle = 20;    // degrees between heading and target that ask for full lock
  float steerResponse = 8;      // per second: how quickly the hands follow (reaction)
  float reactionTime = 0.35f;   // seconds: how far ahead of itself it reads the speed profile
  float throttleGain = 0.35f;   // throttle per m/s below the planned speed
  float brakeGain = 0.2f;       // brake per m/s above it
  float lineOffset = 0;         // its own lane: metres right of the line (negative: left)
  float laneHalfWidth = 3;      // how far either side of the line it may move to pass
  float carWidth = 2.2f;        // the room a car beside it needs, centre to centre
  float avoidDistance = 24;     // metres ahead at which it starts to deal with a car
  float resetAfter = 12;        // seconds without progress before it asks for a reset
  float carLength = 4.2f;       // metres, nose to tail
  float clearance = 0;          // metres: the highest top of a hazard over the road that the car passes over
  float dodgeReach = 5;         // metres either side of the line it may go to get round a hazard
};

class Pilot {
 public:
  enum class Mode { Driving, Reversing };

  // A new line starts the count of progress afresh.
  void SetLine(std::shared_ptr<const RacingLine> line);
  void SetTuning(const PilotTuning& tuning);
  const PilotTuning& tuning() const { return tuning_; }
  const std::shared_ptr<const RacingLine>& line() const { return line_; }
  bool ready() const { return line_ && line_->valid(); }

  PilotCommand Drive(const CarState& car, std::span<const Obstacle> others, float dt);
  // The same, timing the hazards on the road; `clock` is the game clock their heights are told in.
  PilotCommand Drive(const CarState& car, std::span<const Obstacle> others, std::span<const RoadHazard* const> hazards,
                     double clock, float dt);
  // The car's clearance changes (measured as it drives) without a new speed profile.
  void SetClearance(float clearance) { tuning_.clearance = clearance; }
  // Forget where the car was (after it was put somewhere else); progress so far is kept.
  void Relocate();

  Mode mode() const { return mode_; }
  // Where the car is along the line, and how far it has come since the pilot first drove it (backwards
  // counts against it).
  float distance() const { return distance_; }
  float travelled() const { return travelled_; }
  int laps() const;
  float gap() const { return gap_; }
  float targetSpeed() const { return targetSpeed_; }
  float offsetTarget() const { return offset_; }
  // Stopped or stopping short of a hazard, waiting for it to go down.
  bool waitingForHazard() const { return waiting_; }

 private:
  // Drive's phases.
  // Where the car is on the line; counts its progress.
  RacingLine::Projection Locate(const CarState& car, float speed);
  // No progress for long, on its side or far off the line: time for a reset.
  bool GivesUp(const CarState& car, float dt);
  float WantedOffset(const CarState& car, float along, std::span<const Obstacle> others, float& speedCap) const;
  // The fastest it may go for the hazards across its lane ahead; sets `waiting_`, and `wanted` to a lane beside one
  // it goes round.
  float HazardCap(float along, std::span<const RoadHazard* const> hazards, double clock, float& wanted);
  // Driving or backing up, from the angle to the target (degrees) and the speed.
  void ChooseMode(float alpha, float forwardSpeed, float dt);
  void BackUp(PilotCommand& cmd, float forwardSpeed);
  void Steer(PilotCommand& cmd, float alpha, const Vector3& toTarget, float dt);
  // Throttle or brake toward the speed the line allows ahead.
  void Pace(PilotCommand& cmd, float alpha, float along, float forwardSpeed, float speedCap);

  std::shared_ptr<const RacingLine> line_;
  PilotTuning tuning_;
  SpeedProfile profile_;

  bool placed_ = false;
  float distance_ = 0;
  float travelled_ = 0;
  float gap_ = 0;
  float lateral_ = 0;  // its offset from the line, positive right
  float offset_ = 0;   // the lane it is steering for (eases toward the wanted one)
  float steer_ = 0;
  float curvature_ = 0;
  float targetSpeed_ = 0;

  Mode mode_ = Mode::Driving;
  float modeTime_ = 4;
  float stuckTime_ = 0;
  float reverseSteer_ = 0;
  float best_ = 0;            // the furthest travelled so far
  float noProgressTime_ = 0;  // since `best_` last grew
  float flippedTime_ = 0;
  float farTime_ = 0;
  bool waiting_ = false;
  const RoadHazard* dodging_ = nullptr;  // the hazard it is going round (compared, never followed)
  float dodgeLane_ = 0;
};

}  // namespace cr
