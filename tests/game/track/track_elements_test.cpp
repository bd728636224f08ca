// Where the track elements stand, as the race scene ships them: every trap section lies on a straight with
// its first trigger across the whole road on the racing line and its second further on, both lanes of every
// trap run stay on the road, every other moving element stands where the racing line passes, and a lift
// bridge starts its first leg from where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/collider.h"
#include "engine/road/circuit.h"
#include "game/track/axis_shuttles.h"
#include "game/track/carretera_tramp.h"
#include "game/track/carretera_tramp2.h"
#include "game/track/puente_vertical.h"
#include "game/track/shuttle_mover.h"
#include "tests/game/source_facts.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

const int kCircuits = crtest::LoadSourceFacts().circuitCount();

struct Track {
  cr::GameObject* root = nullptr;
  const cr::Circuit* circuit = nullptr;
  std::vector<cr::Vector3> line;  // the racing line, world, closed

  // The road's centre (world) and half width at the section nearest to a world point.
  cr::road::RoadSample Nearest(const cr::Vector3& world) const {
    cr::road::RoadSample s = circuit->line()->At(circuit->DistanceAlong(world));
    s.position = root->transform().TransformPoint(s.position);
    s.right = root->transform().TransformDirection(s.right);
    return s;
  }
  float Lateral(const cr::Vector3& world) const {
    const cr::road::RoadSample s = Nearest(world);
    const cr::Vector3 d = world - s.position;
    return d.x * s.right.x + d.z * s.right.z;
  }
  // The racing line passes through the box (`centre`, `half` sizes, in `frame`'s space), any height.
  // Where the racing line passes a point: its lateral offset from the centre line (metres right), at the
  // waypoint segment nearest to the point.
  float LineAcross(const cr::Vector3& world) const {
    float best = 1e30f;
    cr::Vector3 at = world;
    for (size_t i = 0; i < line.size(); ++i) {
      const cr::Vector3 a = line[i], b = line[(i + 1) % line.size()];
      for (float t = 0; t <= 1; t += 0.05f) {
        const cr::Vector3 p = a + (b - a) * t;
        const float d = glm::length(cr::Vector3(p.x - world.x, 0, p.z - world.z));
        if (d < best) best = d, at = p;
      }
    }
    return Lateral(at);
  }
  bool LineCrosses(const cr::Transform& frame, const cr::Vector3& centre, const cr::Vector3& half) const {
    for (size_t i = 0; i < line.size(); ++i) {
      const cr::Vector3 a = line[i], b = line[(i + 1) % line.size()];
      for (float t = 0; t <= 1; t += 0.05f) {
        const cr::Vector3 p = frame.InverseTransformPoint(a + (b - a) * t) - centre;
        if (std::fabs(p.x) <= half.x && std::fabs(p.z) <= half.z) return true;
      }
    }
    return false;
  }
};

Track TrackOf(GameWorld& world, int n) {
  Track t;
  t.root = &world.Object("Circuit" + std::to_string(n));
  t.circuit = t.root->GetComponent<cr::Circuit>();
  for (const auto& w : world.Object("Circuit" + std::to_string(n) + "/Waypoints").children())
    t.line.push_back(w->transform().position());
  return t;
}

void Walk(cr::GameObject& o, const std::function<void(cr::GameObject&)>& fn) {
  fn(o);
  for (const auto& child : o.children()) Walk(*child, fn);
}

const cr::BoxCollider* TriggerOf(const cr::GameObject& o) {
  for (const cr::Collider* c : o.GetComponents<cr::Collider>())
    if (c->isTrigger()) return dynamic_cast<const cr::BoxCollider*>(c);
  return nullptr;
}

class TrackElements : public ::testing::Test {
 protected:
  TrackElements() : world({CR_BUILD_ASSETS}) { EXPECT_EQ(world.Load("Level1"), ""); }
  template <class T>
  std::vector<std::pair<int, T*>> All() {
    std::vector<std::pair<int, T*>> found;
    for (int n = 0; n < kCircuits; ++n)
      Walk(world.Object("Circuit" + std::to_string(n)), [&](cr::GameObject& o) {
        if (auto* c = o.GetComponent<T>()) found.push_back({n, c});
      });
    return found;
  }
  GameWorld world;
};

TEST_F(TrackElements, EveryTrapSectionSitsOnAStraightWithBothTriggersAcrossTheRacingLine) {
  const auto sections = All<CarreteraTramp>();
  ASSERT_GE(sections.size(), 2u);
  for (const auto& [n, tramp] : sections) {
    const Track track = TrackOf(world, n);
    const cr::Transform& frame = tramp->transform();
    const std::string name = "circuit " + std::to_string(n) + " " + frame.parent()->gameObject().name;
    // Both triggers: on the racing line, and wide enough to hold the whole road with its verges.
    std::vector<const cr::GameObject*> triggers = {&tramp->gameObject()};
    for (const auto& child : tramp->gameObject().children())
      if (child->GetComponent<CarreteraTramp2>()) triggers.push_back(child.get());
    ASSERT_EQ(triggers.size(), 2u) << name;
    for (const cr::GameObject* t : triggers) {
      const cr::BoxCollider* box = TriggerOf(*t);
      ASSERT_NE(box, nullptr) << name;
      const cr::Vector3 half = box->size() * 0.5f;
      EXPECT_TRUE(track.LineCrosses(t->transform(), box->center(), half)) << name << " " << t->name;
      const cr::road::RoadSample road = track.Nearest(t->transform().TransformPoint(box->center()));
      for (float side : {-1.f, 1.f}) {
        const cr::Vector3 edge = road.position + road.right * side * (road.width / 2);
        const cr::Vector3 p = t->transform().InverseTransformPoint(edge) - box->center();
        EXPECT_LE(std::fabs(p.z), half.z) << name << " " << t->name << ": the road's edge is outside the trigger";
        EXPECT_LE(std::fabs(p.x), half.x) << name << " " << t->name << ": the trigger is not across the road";
      }
    }
    // The second trigger is further on, past the end line of the runs.
    EXPECT_LT(triggers[1]->transform().localPosition().x, tramp->endX) << name;
    // Every trap, in either lane, runs its whole way on the road: from the first trap of slot 2 (64 further
    // back) to the end line.
    for (const cr::GameObject* tmpl : {tramp->trampaIzq.Get(), tramp->trampaDer.Get()}) {
      ASSERT_NE(tmpl, nullptr) << name;
      for (const auto& block : tmpl->children()) {
        const cr::BoxCollider* box = block->GetComponent<cr::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        const cr::Vector3 lane = block->transform().localPosition();
        const float reach = std::max(box->size().x, box->size().z) / 2;  // the block's half length across
        float worst = 0;
        for (float x = tramp->startX + CarreteraTramp::kSecondSlotHeadStart; x >= tramp->endX; x -= 2) {
          const cr::Vector3 at = frame.TransformPoint({x + lane.x, 0, tramp->Zpos + lane.z});
          const float off = std::fabs(track.Lateral(at)) + reach;
          worst = std::max(worst, off - track.Nearest(at).width / 2);
        }
        EXPECT_LE(worst, 0.f) << name << " " << tmpl->name << ": a trap leaves the road by " << worst << " m";
      }
    }
  }
}

// The racing line runs through each moving element's footprint, so the cars meet it (the tubes arch over the
// whole road and need no check).
TEST_F(TrackElements, EveryMovingElementStandsOnTheRacingLine) {
  int checked = 0;
  for (int n = 0; n < kCircuits; ++n) {
    const Track track = TrackOf(world, n);
    Walk(world.Object("Circuit" + std::to_string(n) + "/TrackElements"), [&](cr::GameObject& o) {
      if (!o.GetComponent<ShuttleMover>()) return;
      const cr::Transform& t = o.transform();
      // The footprint: the piece's colliders, or the platform's for an elevator.
      bool met = false, any = false;
      Walk(o, [&](cr::GameObject& part) {
        for (const cr::Collider* c : part.GetComponents<cr::Collider>()) {
          const auto* box = dynamic_cast<const cr::BoxCollider*>(c);
          if (!box || box->isTrigger()) continue;
          any = true;
          met = met || track.LineCrosses(part.transform(), box->center(), box->size() * 0.5f + cr::Vector3(1, 0, 1));
        }
      });
      // The sliding ramp (6 by 8 m, no box) anywhere along its slide across the road.
      if (const auto* ramp = o.GetComponent<RampElevatedItems>(); ramp && t.parent()) {
        const cr::Vector3 p = t.localPosition();
        const float from = std::min(ramp->startX, ramp->endX), to = std::max(ramp->startX, ramp->endX);
        for (float x = from; x <= to && !met; x += 0.5f)
          met = track.LineCrosses(*t.parent(), {x, 0, p.z}, {3 + 1, 0, 4 + 1});
      }
      ++checked;
      EXPECT_TRUE(met) << "circuit " << n << " " << t.parent()->gameObject().name << "/" << o.name
                       << " (" << track.Lateral(t.position()) << " m across): the racing line passes "
                       << track.LineAcross(t.position()) << " m across";
    });
  }
  EXPECT_GE(checked, 10);
}

TEST_F(TrackElements, ALiftBridgeStartsItsFirstLegFromWhereItStands) {
  const auto bridges = All<PuenteVertical>();
  ASSERT_GE(bridges.size(), 2u);
  for (const auto& [n, bridge] : bridges) {
    const cr::Vector3 jump = bridge->transform().position() - bridge->startMarker;
    EXPECT_LT(glm::length(jump), 0.01f) << "circuit " << n << ": the bridge jumps " << glm::length(jump) << " m";
  }
}

}  // namespace
}  // namespace crtest
