#pragma once
// Pieces of track that stand in the road for part of the time (a barrier rising out of it on a fixed cycle),
// told to the drivers by the pieces themselves: where each stands and how high it will be at any moment, so a
// driver can time it rather than find it with its bumper. One registry per scene:
// scene().Service<RoadHazards>(); a piece adds itself while it is active.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace cr {

class Component;

class RoadHazard {
 public:
  // Where it stands, on the road surface.
  struct Footprint {
    Vector3 centre{0};
    Vector3 across{1, 0, 0};  // horizontal unit vector along its width
    float halfWidth = 0;      // metres either side of the centre, along `across`
    float halfDepth = 0;      // metres either side of it along the road
  };

  virtual ~RoadHazard() = default;
  virtual Footprint footprint() const = 0;
  // Its top over the road at game clock `clock` (seconds; now or ahead): 0 or less is level with or under it.
  virtual float HeightAt(double clock) const = 0;

  // HeightAt for the many moments a driver looks at from one step: what the height depends on besides the clock
  // is worked out once, into the function returned. It holds until the piece next moves.
  using HeightCurve = std::function<float(double clock)>;
  virtual HeightCurve HeightsAhead() const {
    return [this](double clock) { return HeightAt(clock); };
  }
};

class RoadHazards final : public SceneService {
 public:
  explicit RoadHazards(Scene& /*scene*/) {}
  // `owner` is the component that is the hazard: the entry goes with it.
  void Add(const Component& owner, const RoadHazard& hazard);
  void Remove(const RoadHazard& hazard);
  // The hazards whose centre lies within `radius` of `at`.
  void Gather(const Vector3& at, float radius, std::vector<const RoadHazard*>& out) const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<const Component> owner;
    const RoadHazard* hazard = nullptr;
  };
  std::vector<Entry> entries_;
};

}  // namespace cr
