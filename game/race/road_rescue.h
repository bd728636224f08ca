#pragma once
// Puts a racer that has left the world back on the road: the player's vehicle and each opponent still racing,
// from the start signal until the race ends (no rescue during the countdown, under the result or game-over
// panel, or for a racer that has finished).
//
// A racer counts as on the road while the surface right under it (anything the physics does not move: the
// road, a bridge, a container, an elevator) lies within kSupportReach and it is within the road's width and
// kRoadBand of the road's height. It is rescued when it is more than kFallDepth below the road section nearest
// to it, when nothing has been under it for kAirborneSeconds, or when it has been stranded on the land for
// kStrandedSeconds. The land lies only outside the walls, so a car on it cannot drive back; the time there
// stands still while the car closes on the road faster than kClosing. A hover car over the road, a jump off a
// ramp and a car on a lift or in a container lane are all above the road and over a surface other than the
// land, so none of them counts.
//
// The rescue puts it on the racing line (the circuit's "Waypoints") at the last place it was on the road, a
// little behind so it is never ahead of it, facing along the line, at rest; a spot held by another car moves
// it further back. Lap progress and checkpoints are untouched: a racer comes back behind the checkpoints it
// passed and before the ones it had not, and the race order follows its position. Until a racer is first
// seen on the road, its last place there is its start slot. Where frames are drawn, the player's own rescue
// dips the screen to black and back (RescueFade).
#include <cstdint>
#include <vector>

#include "engine/ai/racing_line.h"
#include "engine/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/race/rescue_fade.h"

namespace cr {
class Circuit;
class GameObject;
class Physics;
class Transform;
class TypeRegistry;
}  // namespace cr
class UIController;

class RoadRescue : public cr::Behaviour {
 public:
  static constexpr float kFallDepth = 8;        // metres below the nearest road section
  static constexpr float kAirborneSeconds = 3;  // with nothing under the racer
  static constexpr float kStrandedSeconds = 4;  // on the land outside the walls
  static constexpr float kClosing = 1;          // m/s towards the road that holds the time on the land
  static constexpr float kSupportReach = 6;     // metres below the racer that still count as under it
  static constexpr float kRoadBand = 3;         // metres above or below the road's surface
  static constexpr float kBehind = 3;           // metres behind the last place on the road
  static constexpr float kClearance = 4.5f;     // to the nearest other racer for a spot to count as free

  cr::Ref<UIController> uiController;  // the race controller on "Canvas", found at Awake
  // Steps between the ground rays of a racer that is on the road (1: a ray every step). At 2 a rescue comes at
  // most one step later, and at most one step's travel further back, than with a ray every step.
  int rayEvery = 2;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  // How many rescues this race, for every racer.
  int rescues() const { return rescues_; }
  const RescueFade& fade() const { return fade_; }

 private:
  struct Racer {
    cr::Ref<cr::GameObject> car;
    int id = 0;                 // racer id: 0 the player, 1 to 4 the opponents
    cr::Vector3 lastOnRoad{0};  // where it last was on the road
    float airborne = 0;         // seconds with nothing under it
    float stranded = 0;         // seconds on the land
    float across = 0;           // metres from the road's centre line, at the last step
    bool onRoad = false;        // at the last ray
  };

  // What a step's watch reads for every racer: the race's circuit, where it stands, and the physics.
  struct Ground {
    const cr::Circuit& circuit;
    const cr::Transform& frame;
    cr::Physics& physics;
    const cr::GameObject* land;  // the circuit's "Ground", if it has one
    const UIController& ui;      // whose race order reads each racer along the lap
  };

  bool RaceOn() const;
  bool Prepare();  // the circuit, its line and the racers, at the first step
  // Notes where the racer is; with `rescue`, puts it back when it has left the world.
  void Watch(Racer& racer, const Ground& ground, float dt, bool rescue);
  void Rescue(Racer& racer);

  const cr::Circuit* ActiveCircuit() const;

  cr::Ref<cr::GameObject> circuitObject_;  // the race's circuit, as it stood at the start
  cr::Ref<cr::GameObject> land_;           // its "Ground": the land outside the walls
  cr::RacingLine line_;
  std::vector<Racer> racers_;
  bool prepared_ = false;
  int rescues_ = 0;
  uint64_t steps_ = 0;  // physics steps watched, to spread the racers' rays over them
  RescueFade fade_;
};

void RegisterRoadRescue(cr::TypeRegistry& types);
