#include "engine/ai/pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ai/hazard_timing.h"

namespace cr {

namespace {

constexpr float kStuckSpeed = 1.0f;    // m/s: slower than this while trying to go counts as stuck
constexpr float kStuckSeconds = 1.2f;  // ...for this long before it backs up
constexpr float kReverseSeconds = 2.f;
constexpr float kTurnedRound = 110;       // degrees to the target: the line is behind the car
constexpr float kLaneChangeSpeed = 2.5f;  // m/s sideways while changing lane
constexpr float kFlippedUp = 0.3f;        // the car's up below this (world y) is on its side or roof
constexpr float kFlippedSeconds = 2.5f;
constexpr float kFarSeconds = 8;
constexpr float kSettledSeconds = 1;  // driving this long before it judges that it is stuck
constexpr float kTurnSeconds = 4;     // turning on full lock this long before it backs up again
constexpr float kInFrontShare = 0.75f;     // of its width: a car this little to one side overlaps it, ahead
constexpr float kHoldSpeed = 0.5f;         // m/s: a planned speed under this is a stop
constexpr float kDodgeLag = 0.8f;          // seconds the steering takes to follow a change of lane
constexpr float kDodgeMargin = 0.3f;       // metres more between the car and a hazard it goes round
constexpr float kDodgeSlowing = 1;         // m/s it would have to slow for a hazard before it goes round it
constexpr float kDodgeDoubt = 0.5f;        // seconds either side it wants to spare, or it goes round
constexpr float kHazardSideMargin = 0.3f;  // metres kept between the car's side and a hazard beside its lane
constexpr float kHazardMinReach = 40;      // metres ahead it always looks for hazards
constexpr float kHazardReachStops = 1.5f;  // and as many of its stopping distances, plus that

}  // namespace

void Pilot::SetLine(std::shared_ptr<const RacingLine> line) {
  line_ = std::move(line);
  profile_ = ready() ? SpeedProfile(*line_, tuning_.limits) : SpeedProfile();
  travelled_ = best_ = 0;
  Relocate();
}

void Pilot::SetTuning(const PilotTuning& tuning) {
  tuning_ = tuning;
  profile_ = ready() ? SpeedProfile(*line_, tuning_.limits) : SpeedProfile();
  offset_ = std::clamp(tuning_.lineOffset, -tuning_.laneHalfWidth, tuning_.laneHalfWidth);
}

void Pilot::Relocate() {
  placed_ = false;
  mode_ = Mode::Driving;
  modeTime_ = kTurnSeconds;  // a car put down facing the wrong way backs up at once
  stuckTime_ = noProgressTime_ = flippedTime_ = farTime_ = 0;
  waiting_ = false;
  dodging_ = nullptr;
  steer_ = curvature_ = 0;
  best_ = travelled_;
}

int Pilot::laps() const { return ready() ? static_cast<int>(std::floor(travelled_ / line_->length() + 1e-4f)) : 0; }

float Pilot::WantedOffset(const CarState& car, float along, std::span<const Obstacle> others, float& speedCap) const {
  const RacingLine& line = *line_;
  const float lane = tuning_.laneHalfWidth;
  const float preferred = std::clamp(tuning_.lineOffset, -lane, lane);
  const float room = tuning_.carWidth + 0.6f;
  const float reach = tuning_.avoidDistance + 10;

  bool leftBlocked = false, rightBlocked = false;
  bool haveBlocker = false;
  float blockerAhead = tuning_.avoidDistance, blockerOffset = 0, blockerAlong = 0;
  for (const Obstacle& o : others) {
    const Vector3 rel = o.position - car.position;
    if (glm::dot(rel, rel) > reach * reach) continue;
    const RacingLine::Projection op = line.Project(o.position, distance_, reach);
    const float ahead = line.Ahead(distance_, op.distance);
    const float side = op.offset - lateral_;
    // Alongside, unless it is right in front (its nose in the other's back): that one is followed, not pushed.
    const bool inFront = ahead > 0 && std::fabs(side) < tuning_.carWidth * kInFrontShare;
    if (ahead > -4.f && ahead < 4.5f && !inFront) {
      if (std::fabs(side) < tuning_.carWidth + 0.4f) (side > 0 ? rightBlocked : leftBlocked) = true;
      continue;
    }
    if (ahead <= 0 || ahead >= blockerAhead) continue;
    // In the way if it sits on the lane it prefers (so the choice holds while it passes) or on its own.
    const bool inTheWay = std::fabs(op.offset - preferred) < room || std::fabs(side) < tuning_.carWidth;
    if (!inTheWay) continue;
    haveBlocker = true;
    blockerAhead = ahead;
    blockerOffset = op.offset;
    blockerAlong = glm::dot(o.velocity, op.direction);
  }

  float wanted = preferred;
  if (haveBlocker && (along - blockerAlong > 0.3f || blockerAhead < 8)) {
    const float leftLane = blockerOffset - room, rightLane = blockerOffset + room;
    const bool leftFits = leftLane >= -lane - 0.5f && !leftBlocked;
    const bool rightFits = rightLane <= lane + 0.5f && !rightBlocked;
    if (leftFits && (!rightFits || std::fabs(leftLane - lateral_) <= std::fabs(rightLane - lateral_)))
      wanted = std::max(leftLane, -lane);
    else if (rightFits)
      wanted = std::min(rightLane, lane);
    else
      speedCap = std::min(speedCap, std::max(0.f, blockerAlong + (blockerAhead - 9) * 0.5f));
  }
  if (leftBlocked && !rightBlocked) wanted = std::max(wanted, std::min(lateral_ + 0.5f, lane));
  if (rightBlocked && !leftBlocked) wanted = std::min(wanted, std::max(lateral_ - 0.5f, -lane));
  return std::clamp(wanted, -lane, lane);
}

RacingLine::Projection Pilot::Locate(const CarState& car, float speed) {
  const RacingLine& line = *line_;
  RacingLine::Projection p;
  if (placed_) {
    p = line.Project(car.position, distance_, 15 + speed * 0.5f);
    if (p.gap > 20) {  // knocked far away: look at the whole lap
      const RacingLine::Projection all = line.Project(car.position);
      if (all.gap < p.gap - 5) p = all;
    }
    const float moved = line.Ahead(distance_, p.distance);
    if (std::fabs(moved) < 50) travelled_ += moved;
  } else {
    p = line.Project(car.position);
    placed_ = true;
  }
  distance_ = p.distance;
  gap_ = p.gap;
  lateral_ = p.offset;
  return p;
}

bool Pilot::GivesUp(const CarState& car, float dt) {
  if (travelled_ > best_ + 1) {
    best_ = travelled_;
    noProgressTime_ = 0;
  } else if (!waiting_) {  // a wait at a hazard is not a lack of progress
    noProgressTime_ += dt;
  }
  flippedTime_ = car.up.y < kFlippedUp ? flippedTime_ + dt : 0;
  farTime_ = gap_ > tuning_.laneHalfWidth + 12 ? farTime_ + dt : 0;
  return noProgressTime_ > tuning_.resetAfter || flippedTime_ > kFlippedSeconds || farTime_ > kFarSeconds;
}

float Pilot::HazardCap(float along, std::span<const RoadHazard* const> hazards, double clock, float& wanted) {
  waiting_ = false;
  float cap = std::numeric_limits<float>::infinity();
  const RacingLine& line = *line_;
  const float speed = std::max(0.f, along);
  const float braking = tuning_.limits.braking;
  const float reach = kHazardMinReach + kHazardReachStops * speed * speed / (2 * braking);
  const float halfWidth = tuning_.carWidth * 0.5f + kHazardSideMargin;
  bool dodgeSeen = false;
  for (const RoadHazard* hazard : hazards) {
    const RoadHazard::Footprint f = hazard->footprint();
    const RacingLine::Projection p = line.Project(f.centre, distance_, reach + 20);
    const float ahead = line.Ahead(distance_, p.distance);
    const float nose = ahead - f.halfDepth - tuning_.carLength * 0.5f;  // from the car's nose to its near side
    const float span = 2 * f.halfDepth + tuning_.carLength;
    if (nose > reach || nose + span < 0) continue;
    // Across the line there: does it reach into the lane the car is in, or the one it steers for?
    const Vector3 right = line.RightAt(p.distance);
    const float a = glm::dot(f.centre + f.across * f.halfWidth - p.point, right);
    const float b = glm::dot(f.centre - f.across * f.halfWidth - p.point, right);
    const float lo = std::min(a, b), hi = std::max(a, b);
    auto inLane = [&](float lane) { return lane + halfWidth > lo && lane - halfWidth < hi; };
    // Time to move over to a lane before it gets there.
    auto canShift = [&](float lane) {
      return speed > 1 && nose / speed > std::fabs(lane - lateral_) / kLaneChangeSpeed + kDodgeLag;
    };
    if (hazard == dodging_) {
      dodgeSeen = true;
      wanted = dodgeLane_;
      if (!inLane(lateral_) || canShift(dodgeLane_)) continue;  // out of its way, or will be in time
    } else if (!inLane(lateral_) && !inLane(offset_)) {
      continue;
    }
    HazardApproach approach;
    approach.distance = nose;
    approach.span = span;
    approach.speed = speed;
    approach.topSpeed = std::min(tuning_.limits.topSpeed, profile_.At(p.distance));
    approach.braking = braking;
    approach.clearance = tuning_.clearance;
    const RoadHazard::HeightCurve height = hazard->HeightsAhead();
    const HazardPlan plan = PlanHazard(height, clock, approach);
    // Whether it could go on without slowing, with time to spare either side.
    HazardApproach doubt = approach;
    doubt.distance -= speed * kDodgeDoubt;
    doubt.span += 2 * speed * kDodgeDoubt;
    const bool unsure = doubt.distance > 0 && PlanHazard(height, clock, doubt).speedCap < speed - kDodgeSlowing;
    if ((unsure || plan.speedCap < speed - kDodgeSlowing) && hazard != dodging_ && !dodging_) {
      // It would have to slow for it, or only just makes it: go round it where the road beside it is in reach.
      const float left = lo - halfWidth - kDodgeMargin, rightLane = hi + halfWidth + kDodgeMargin;
      const bool leftFits = left >= -tuning_.dodgeReach && canShift(left);
      const bool rightFits = rightLane <= tuning_.dodgeReach && canShift(rightLane);
      if (leftFits || rightFits) {
        dodging_ = hazard;
        dodgeSeen = true;
        dodgeLane_ = leftFits && (!rightFits || std::fabs(left - lateral_) <= std::fabs(rightLane - lateral_)) ? left
                                                                                                              : rightLane;
        wanted = dodgeLane_;
        continue;
      }
    }
    cap = std::min(cap, plan.speedCap);
    waiting_ = waiting_ || plan.waiting;
  }
  if (!dodgeSeen) dodging_ = nullptr;  // past it (or it went away)
  return cap;
}

void Pilot::ChooseMode(float alpha, float forwardSpeed, float dt) {
  modeTime_ += dt;
  if (mode_ == Mode::Driving) {
    const bool settled = modeTime_ > kSettledSeconds;
    // Held short of a hazard it is waiting, not stuck.
    const bool stuck = forwardSpeed < kStuckSpeed && settled && !waiting_;
    stuckTime_ = stuck ? stuckTime_ + dt : std::max(0.f, stuckTime_ - dt);
    // Turned round: first back up (a car put down facing the wrong way), then turn on full lock, backing up
    // again only if the turn has not come round in a while.
    const bool turnedRound = std::fabs(alpha) > kTurnedRound && forwardSpeed < 3 && modeTime_ > kTurnSeconds;
    if (stuckTime_ > kStuckSeconds || turnedRound) {
      mode_ = Mode::Reversing;
      modeTime_ = stuckTime_ = 0;
      // Backing up with the wheels turned away from the target swings the nose toward it.
      reverseSteer_ = alpha >= 0 ? -1.f : 1.f;
    }
  } else if (modeTime_ > kReverseSeconds || (modeTime_ > 0.6f && std::fabs(alpha) < 70)) {
    mode_ = Mode::Driving;
    modeTime_ = 0;
  }
}

void Pilot::BackUp(PilotCommand& cmd, float forwardSpeed) {
  cmd.reverse = true;
  cmd.steer = steer_ = reverseSteer_;
  cmd.curvature = curvature_ = reverseSteer_ * 0.5f;
  cmd.throttle = forwardSpeed > 1 ? 0.f : 0.8f;
  cmd.brake = forwardSpeed > 1 ? 1.f : 0.f;
  targetSpeed_ = -4;
}

void Pilot::Steer(PilotCommand& cmd, float alpha, const Vector3& to, float dt) {
  const float raw = std::clamp(alpha / tuning_.steerFullAngle, -1.f, 1.f);
  const float follow = std::min(1.f, tuning_.steerResponse * dt);
  steer_ += (raw - steer_) * follow;
  cmd.steer = steer_;
  // Pure pursuit: the arc tangent to the heading through the target.
  const float reach = std::max(glm::length(to), 1.f);
  const float arc = std::fabs(alpha) < 90 ? 2.f * std::sin(alpha * Mathf::Deg2Rad) / reach : Mathf::Sign(alpha) * 0.5f;
  curvature_ += (arc - curvature_) * follow;
  cmd.curvature = curvature_;
}

void Pilot::Pace(PilotCommand& cmd, float alpha, float along, float forwardSpeed, float speedCap) {
  float vt = std::min(profile_.At(distance_ + std::max(0.f, along) * tuning_.reactionTime), speedCap);
  if (std::fabs(alpha) > 45) vt = std::min(vt, std::fabs(alpha) > 90 ? 4.f : 7.f);  // pointing away: turn first
  if (gap_ > tuning_.laneHalfWidth + 4) vt = std::min(vt, 12.f);
  targetSpeed_ = vt;
  if (vt < kHoldSpeed) {  // held short of a hazard: stop and stay, without backing away
    cmd.brake = forwardSpeed > kHoldSpeed ? 1.f : 0.f;
    return;
  }
  const float error = vt - forwardSpeed;
  if (error >= 0) {
    cmd.throttle = std::clamp(0.3f + error * tuning_.throttleGain, 0.f, 1.f);
  } else if (error > -1.5f) {
    cmd.throttle = std::clamp(0.3f + error * 0.2f, 0.f, 1.f);
  } else {
    cmd.brake = std::clamp(-error * tuning_.brakeGain, 0.f, 1.f);
  }
}

PilotCommand Pilot::Drive(const CarState& car, std::span<const Obstacle> others, float dt) {
  return Drive(car, others, {}, 0, dt);
}

PilotCommand Pilot::Drive(const CarState& car, std::span<const Obstacle> others,
                          std::span<const RoadHazard* const> hazards, double clock, float dt) {
  PilotCommand cmd;
  if (!ready()) {
    cmd.brake = 1;
    return cmd;
  }
  const RacingLine::Projection p = Locate(car, glm::length(car.velocity));
  const float along = glm::dot(car.velocity, p.direction);
  const float forwardSpeed = glm::dot(car.velocity, car.forward);
  if (GivesUp(car, dt)) {  // the last resort
    cmd.reset = true;
    cmd.brake = 1;
    Relocate();
    return cmd;
  }

  float speedCap = tuning_.limits.topSpeed;
  float wanted = WantedOffset(car, along, others, speedCap);
  speedCap = std::min(speedCap, HazardCap(along, hazards, clock, wanted));
  offset_ = Mathf::MoveTowards(offset_, wanted, kLaneChangeSpeed * dt);
  const float ahead = tuning_.lookAhead + tuning_.lookAheadTime * std::max(0.f, forwardSpeed);
  const Vector3 target = line_->PositionAt(distance_ + ahead) + line_->RightAt(distance_ + ahead) * offset_;
  const Vector3 to = target - car.position;
  const float alpha = std::atan2(glm::dot(to, car.right), glm::dot(to, car.forward)) * Mathf::Rad2Deg;

  ChooseMode(alpha, forwardSpeed, dt);
  if (mode_ == Mode::Reversing) {
    BackUp(cmd, forwardSpeed);
    return cmd;
  }
  Steer(cmd, alpha, to, dt);
  Pace(cmd, alpha, along, forwardSpeed, speedCap);
  return cmd;
}

}  // namespace cr
