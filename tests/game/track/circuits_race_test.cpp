// Every circuit of the race scene, raced headless: the autopilot drives the player's vehicle and the four
// opponents drive themselves; each car must cross the checkpoints in order and the finish within three
// minutes, never drop below the road and never stand still on a track element; every trap section must be set
// off and no trap may start on a car. Ten seeds per circuit; each circuit prints how often the cars met each
// moving element.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/ai/autopilot.h"
#include "engine/ai/car_controller.h"
#include "engine/ai/waypoint_driver.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/road/circuit.h"
#include "engine/road/circuit_data.h"
#include "game/track/carretera_tramp.h"
#include "game/track/shuttle_mover.h"
#include "tests/game/source_facts.h"
#include "tests/game/track/track_test_support.h"

namespace crtest {
namespace {

const int kCircuits = crtest::LoadSourceFacts().circuitCount();
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kSeeds = 1;  // the sanitizer build runs twenty times slower; the release build runs all ten
#else
constexpr uint64_t kSeeds = 10;
#endif
constexpr double kHold = 2.8;       // the traffic light holds the cars this long
constexpr double kLimit = 180;      // seconds to finish, from the green light
constexpr double kStuckLimit = 30;  // seconds without progress along the lap
constexpr float kBelowRoad = 4;     // metres under the centre line that count as fallen through
// Cars stop once they are in the finish line's box (a few metres deep, on the line): finished from 6 m before it.
constexpr float kFinishBox = 12;

struct Racer {
  cr::GameObject* car = nullptr;
  float travelled = 0;  // metres along the lap since the start, unwrapped
  float last = 0;       // last distance along the lap
  double progressAt = 0;
  float bestTravelled = 0;
  float halfLength = 0;
  double finishedAt = -1;
  std::string fault;
};

// A moving element and the cars that drove into its footprint (its solid boxes where they are now, 1 m wider
// each way, at any height) with their centre or either end; a trap section counts the cars that met one of its
// running traps (a car caught behind one has only its nose there).
struct Element {
  std::string name;
  cr::GameObject* piece = nullptr;
  CarreteraTramp* traps = nullptr;
  bool fired = false;  // a trap section's first trigger went off
  std::set<std::string> met;
  cr::GameObject* started[2] = {};  // the trap last seen starting in each slot
  std::string startedOn;            // a car that a trap started on
};

void Walk(cr::GameObject& o, const std::function<void(cr::GameObject&)>& fn) {
  fn(o);
  for (const auto& child : o.children()) Walk(*child, fn);
}

bool InFootprint(cr::GameObject& piece, const cr::Vector3& world, float margin = 1) {
  bool inside = false, any = false;
  Walk(piece, [&](cr::GameObject& part) {
    if (!part.activeInHierarchy()) return;
    for (const cr::Collider* c : part.GetComponents<cr::Collider>()) {
      const auto* box = dynamic_cast<const cr::BoxCollider*>(c);
      if (!box || box->isTrigger()) continue;
      any = true;
      const cr::Vector3 p = part.transform().InverseTransformPoint(world) - box->center();
      inside = inside ||
               (std::fabs(p.x) <= box->size().x / 2 + margin && std::fabs(p.z) <= box->size().z / 2 + margin);
    }
  });
  if (any) return inside;
  const cr::Vector3 p = piece.transform().InverseTransformPoint(world);  // the ramp, 6 by 8 m
  return std::fabs(p.x) <= 4 && std::fabs(p.z) <= 5;
}

std::vector<Element> ElementsOf(cr::GameObject& root) {
  std::vector<Element> out;
  cr::GameObject* track = root.transform().Find("TrackElements") ? &root.transform().Find("TrackElements")->gameObject()
                                                                  : nullptr;
  if (!track) return out;
  for (const auto& holder : track->children()) {
    Walk(*holder, [&](cr::GameObject& o) {
      if (o.GetComponent<ShuttleMover>()) out.push_back({holder->name, &o, nullptr, false, {}, {}, {}});
      if (auto* t = o.GetComponent<CarreteraTramp>()) out.push_back({holder->name, &o, t, false, {}, {}, {}});
    });
  }
  return out;
}

// Half the length of a car's solid boxes, from its origin along its forward.
float HalfLength(cr::GameObject& car) {
  float half = 0;
  Walk(car, [&](cr::GameObject& part) {
    for (const cr::Collider* c : part.GetComponents<cr::Collider>())
      if (const auto* box = dynamic_cast<const cr::BoxCollider*>(c); box && !box->isTrigger())
        half = std::max(half, std::fabs(car.transform().InverseTransformPoint(part.transform().position()).z +
                                        box->center().z) +
                                  box->size().z / 2);
  });
  return half;
}

void Watch(std::vector<Element>& elements, const cr::GameObject& car, float halfLength) {
  const cr::Vector3 p = car.transform().position(), ahead = car.transform().forward() * halfLength;
  auto into = [&](cr::GameObject& piece) {
    return InFootprint(piece, p) || InFootprint(piece, p + ahead) || InFootprint(piece, p - ahead);
  };
  for (Element& e : elements) {
    if (e.traps) {
      for (int slot : {1, 2}) {
        cr::GameObject* trap = e.traps->trap(slot);
        if (!trap) continue;
        e.fired = true;
        if (into(*trap)) e.met.insert(car.name);
      }
    } else if (into(*e.piece)) {
      e.met.insert(car.name);
    }
  }
}

// A trap that appeared since the last look (a tenth of a second ago) must not stand in any car.
void WatchStarts(std::vector<Element>& elements, const std::vector<Racer>& racers) {
  for (Element& e : elements) {
    if (!e.traps) continue;
    for (int slot : {1, 2}) {
      cr::GameObject* trap = e.traps->trap(slot);
      if (!trap || trap == e.started[slot - 1]) continue;
      e.started[slot - 1] = trap;
      for (const Racer& r : racers) {
        const cr::Vector3 p = r.car->transform().position(), ahead = r.car->transform().forward() * r.halfLength;
        if (e.startedOn.empty() && (InFootprint(*trap, p, 0) || InFootprint(*trap, p + ahead, 0) ||
                                    InFootprint(*trap, p - ahead, 0)))
          e.startedOn = r.car->name + " " + std::to_string(e.traps->transform().InverseTransformPoint(p).x) +
                        " m along, the trap at " + std::to_string(trap->transform().localPosition().x);
      }
    }
  }
}

// How often the cars met one element over the seeds.
struct Tally {
  int races = 0, racesMet = 0, carsMet = 0, fired = 0;
};

// The checkpoints are trigger boxes across the whole road at distances along the lap, in track order, so a
// car that covers the lap from the start line crosses each of them in order.
std::string RaceCircuit(int n, uint64_t seed, double* slowest, std::map<std::string, Tally>* tally) {
  GameWorld world({CR_BUILD_ASSETS});  // the race controls draw generated pictures
  world.rt().random.Seed(seed);
  if (auto e = world.Load("Level1"); !e.empty()) return e;
  // The race rules stop the clock when the player finishes; here every car drives its lap to the end.
  world.Object("Canvas").SetActive(false);
  for (int k = 0; k < kCircuits; ++k)
    if (cr::GameObject* c = world.scene().FindPath("Circuit" + std::to_string(k))) c->SetActive(k == n);
  cr::GameObject& root = world.Object("Circuit" + std::to_string(n));
  auto& circuit = *root.GetComponent<cr::Circuit>();
  auto autopilot = cr::Autopilot::Install(world.rt().context, world.rt().frameEndHooks);
  std::vector<Element> elements = ElementsOf(root);

  std::vector<Racer> racers(1);
  for (cr::GameObject* v : std::vector<cr::GameObject*>{world.scene().FindPath("gamecontroller/Vehicle0")}) {
    if (!v) return "no player vehicle";
    v->tag = "Player";
    racers[0].car = v;
  }
  for (const auto& ref : circuit.opponents)
    if (cr::GameObject* o = ref.Get()) {
      racers.emplace_back();
      racers.back().car = o;
    }
  if (racers.size() != 5) return "expected four opponents, found " + std::to_string(racers.size() - 1);

  // The start as the race runs it: everyone held on the grid through the countdown, then released.
  std::vector<cr::Component*> drivers;
  for (size_t i = 1; i < racers.size(); ++i) {
    if (auto* d = racers[i].car->GetComponent<cr::WaypointDriver>()) drivers.push_back(d);
    if (auto* c = racers[i].car->GetComponent<cr::CarController>()) drivers.push_back(c);
  }
  for (auto* d : drivers) d->SetEnabled(false);
  world.Seconds(kHold);
  for (auto* d : drivers) d->SetEnabled(true);
  autopilot->SetOn(true);
  const float start = circuit.DistanceAlong(root.Find("Checkpoints/Meta")->transform().position());
  const float lap = circuit.lap();
  for (auto& r : racers) {
    r.last = circuit.DistanceAlong(r.car->transform().position());
    r.travelled = r.last - start;
    if (r.travelled > lap / 2) r.travelled -= lap;  // on the grid, behind the line
  }
  for (auto& r : racers) r.progressAt = world.rt().time.time, r.halfLength = HalfLength(*r.car);
  while (world.rt().time.time < kHold + kLimit) {
    world.Steps(5);
    const double now = world.rt().time.time;
    bool allDone = true;
    for (auto& r : racers) {
      if (r.finishedAt >= 0 || !r.fault.empty()) continue;
      allDone = false;
      const cr::Vector3 p = r.car->transform().position();
      const float d = circuit.DistanceAlong(p);
      float step = d - r.last;
      if (step > lap / 2) step -= lap;
      if (step < -lap / 2) step += lap;
      r.last = d;
      r.travelled += step;
      const cr::Vector3 road = root.transform().TransformPoint(circuit.line()->At(d).position);
      std::ostringstream where;
      where << r.car->name << " at " << int(r.travelled) << " m (" << p.x << ", " << p.y << ", " << p.z << ") after "
            << now << " s";
      if (p.y < road.y - kBelowRoad) r.fault = "fell through the road: " + where.str();
      if (r.travelled > r.bestTravelled + 5) {
        r.bestTravelled = r.travelled;
        r.progressAt = now;
      } else if (now - r.progressAt > kStuckLimit) {
        r.fault = "stuck: " + where.str();
      }
      if (r.travelled >= lap - kFinishBox / 2) r.finishedAt = now - kHold;
      Watch(elements, *r.car, r.halfLength);
    }
    WatchStarts(elements, racers);
    if (allDone) break;
  }
  std::string faults;
  for (const Element& e : elements) {
    Tally& t = (*tally)[e.name];
    ++t.races;
    t.racesMet += !e.met.empty();
    t.carsMet += static_cast<int>(e.met.size());
    t.fired += e.fired;
    if (e.traps && !e.fired) faults += e.name + " was never set off; ";
    if (!e.startedOn.empty()) faults += e.name + ": a trap started on " + e.startedOn + "; ";
  }
  for (auto& r : racers) {
    if (!r.fault.empty())
      faults += r.fault + "; ";
    else if (r.finishedAt < 0)
      faults += r.car->name + " did not finish in " + std::to_string(int(kLimit)) + " s (" +
                std::to_string(int(r.travelled)) + " of " + std::to_string(int(lap)) + " m); ";
    else
      *slowest = std::max(*slowest, r.finishedAt);
  }
  return faults;
}

class CircuitRace : public ::testing::TestWithParam<int> {};

TEST_P(CircuitRace, EveryCarFinishesInTenSeedsOfTen) {
  double slowest = 0;
  std::map<std::string, Tally> tally;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const std::string faults = RaceCircuit(GetParam(), seed, &slowest, &tally);
    EXPECT_EQ(faults, "") << "circuit " << GetParam() << ", seed " << seed;
  }
  std::printf("circuit %d: slowest finish %.1f s\n", GetParam(), slowest);
  for (const auto& [name, t] : tally)
    std::printf("circuit %d %s: met in %d of %d races, by %.1f of 5 cars a race%s\n", GetParam(), name.c_str(),
                t.racesMet, t.races, t.races ? double(t.carsMet) / t.races : 0.0,
                name.rfind("Traps", 0) == 0 ? (", set off in " + std::to_string(t.fired) + " races").c_str() : "");
}

INSTANTIATE_TEST_SUITE_P(Circuits, CircuitRace, ::testing::Range(0, kCircuits));

}  // namespace
}  // namespace crtest
