#pragma once
// The movers that start shuttling as soon as they are created, between two values of one coordinate of the
// piece's local position (the other two stay where the scene put the piece):
//   RampElevatedItems  its own object, along x (startX to endX), resting 3 s
//   AscensorScript     the elevator's platform (its first child), along y, resting 3 s
//   BarreraCarretera   its own object, along y, resting 2 s
//   ContainerScript    its own object, along y, resting 2 s
// The first leg begins at the start value: a piece placed elsewhere jumps there on the first frame.
#include "engine/ai/road_hazard.h"
#include "engine/core/object.h"
#include "game/track/shuttle_mover.h"

namespace cr {
class BoxCollider;
class TypeRegistry;
}

class RampElevatedItems : public ShuttleMover {
 public:
  float startX = 0;
  float endX = 0;

  RampElevatedItems() : ShuttleMover(3, false) {}
  void Awake() override { BeginAlongAxis(0, startX, endX); }

 protected:
  cr::Transform* Piece() const override { return &transform(); }
};

// The three that move up and down.
class VerticalShuttle : public ShuttleMover {
 public:
  float startY = 0;
  float endY = 0;

  void Awake() override { BeginAlongAxis(1, startY, endY); }

 protected:
  explicit VerticalShuttle(float restDelay) : ShuttleMover(restDelay, false) {}
  cr::Transform* Piece() const override { return &transform(); }
};

class AscensorScript : public VerticalShuttle {
 public:
  AscensorScript() : VerticalShuttle(3) {}
  void Awake() override;

 protected:
  cr::Transform* Piece() const override { return elevador.Get(); }

 private:
  cr::Ref<cr::Transform> elevador;  // the platform
};

// The barrier also tells the drivers when it stands in their way (engine/ai/road_hazard.h): where its collider
// stands and how far the collider's top will rise over the road, which its holder's origin marks (its parent
// stands on the road), at any moment of its cycle.
class BarreraCarretera : public VerticalShuttle, public cr::RoadHazard {
 public:
  BarreraCarretera() : VerticalShuttle(2) {}
  void OnEnable() override;
  void OnDisable() override;

  Footprint footprint() const override;
  float HeightAt(double clock) const override;
  HeightCurve HeightsAhead() const override;

 private:
  // Its collider, kept: every driver asks for it every step.
  const cr::BoxCollider* Box() const;
  mutable cr::Ref<const cr::BoxCollider> box_;
};

class ContainerScript : public VerticalShuttle {
 public:
  ContainerScript() : VerticalShuttle(2) {}
};

void RegisterAxisShuttles(cr::TypeRegistry& types);
