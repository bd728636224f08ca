#pragma once
// How a driver times a hazard on its road (engine/ai/road_hazard.h): the fastest speed it may hold toward it so
// that its car is over the hazard only while the hazard is low enough for it, or, when no speed gets it there in
// such a moment, the speed from which it still stops short of it and waits.
//
// The arrival is foreseen from the speed now: braking (at `braking`) or speeding up to the speed tried, then
// holding it. The nose comes as early as a quick car could bring it, the tail leaves as late as a car that
// gets no faster takes it away, and that whole time must find the hazard low. Checked again every step.
#include "engine/ai/road_hazard.h"

namespace cr {

struct HazardApproach {
  float distance = 0;   // metres from the car's nose to the hazard's near side, along the road
  float span = 0;       // metres the nose covers from there until the tail is past it
  float speed = 0;      // the car's speed along the road now, m/s
  float topSpeed = 0;   // the fastest it would go there
  float braking = 5;    // m/s^2 it counts on to slow down
  float clearance = 0;  // the highest top over the road that the car passes over, metres
};

struct HazardPlan {
  float speedCap = 0;    // the fastest to go now
  bool waiting = false;  // stopping or stopped short of it, waiting for it to go down
};

HazardPlan PlanHazard(const RoadHazard& hazard, double now, const HazardApproach& approach);
// The same with the hazard's heights from this step (RoadHazard::HeightsAhead), for more than one plan a step.
HazardPlan PlanHazard(const RoadHazard::HeightCurve& height, double now, const HazardApproach& approach);

// Seconds to cover `distance` metres starting at `speed`, changing speed toward `target` at `rate` m/s^2 and then
// holding it (infinite when it never gets there).
float ArrivalTime(float distance, float speed, float target, float rate);

}  // namespace cr
