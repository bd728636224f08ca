// The race scene's rescue of a racer that has left the world: circuit 5 (lava under its edges, and every kind
// of moving track piece), the autopilot driving the player's vehicle and the opponents driving themselves.
#include "game/race/road_rescue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "cr_build_paths.h"
#include "engine/ai/autopilot.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/road/circuit.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

constexpr int kCircuit = 5;
const std::string kRoot = "Circuit" + std::to_string(kCircuit);

class RescueRace {
 public:
  explicit RescueRace(int vehicle = 0, uint64_t seed = 1) : world_({CR_BUILD_ASSETS}) {
    GlobalVars::circuito = kCircuit;
    GlobalVars::buggyElegido = vehicle;
    world_.rt().random.Seed(seed);
    const std::string error = world_.Load("Level1");
    if (!error.empty()) throw std::runtime_error(error);
    circuit_ = world_.Object(kRoot).GetComponent<cr::Circuit>();
    autopilot_ = cr::Autopilot::Install(world_.rt().context, world_.rt().frameEndHooks);
  }

  GameWorld& world() { return world_; }
  UIController& ui() { return *world_.Object("Canvas").GetComponent<UIController>(); }
  RoadRescue& rescue() { return *world_.Object("RoadRescue").GetComponent<RoadRescue>(); }
  const cr::Circuit& circuit() const { return *circuit_; }
  cr::GameObject& Car(const std::string& path) { return world_.Object(path); }
  void Autopilot(bool on) { autopilot_->SetOn(on); }

  float Along(const cr::GameObject& car) const { return circuit_->DistanceAlong(car.transform().position()); }
  // The road's surface straight under a point, if the road is what lies there.
  std::optional<float> RoadUnder(const cr::Vector3& p) {
    auto hit = world_.scene().Service<cr::Physics>().RaycastGround(p + cr::Vec3::up * 2.f, cr::Vec3::down, 6);
    if (!hit || hit->collider->gameObject().name != "road") return std::nullopt;
    return hit->point.y;
  }
  // Sends a car far out beside the road, where there is nothing under it, keeping its speed.
  static void ThrowOff(cr::GameObject& car) {
    const cr::Vector3 p = car.transform().position();
    car.transform().SetPosition(p + car.transform().right() * 400.f + cr::Vec3::up * 2.f);
  }

 private:
  GameWorld world_;
  const cr::Circuit* circuit_ = nullptr;
  std::shared_ptr<cr::Autopilot> autopilot_;
};

// Each kind of racer, thrown off the world in mid-race, is back on the road within two seconds: behind where it
// left it and close to it, facing along the road, at rest, with its progress and place agreeing with where it
// stands; it then drives on.
TEST(RoadRescue, ARacerOffTheWorldIsPutBackOnTheRoadBehindWhereItLeft) {
  struct Dropped {
    std::string path;
    int id;  // racer id
  };
  for (const Dropped& d : {Dropped{"gamecontroller/Vehicle2", 0}, Dropped{kRoot + "/OpponentCar3", 3}}) {
    SCOPED_TRACE(d.path);
    RescueRace race(2);
    cr::GameObject& car = race.Car(d.path);
    race.Autopilot(true);
    race.world().Seconds(3.0 + 12);  // the countdown, then a stretch of the race
    ASSERT_TRUE(race.ui().comienzo);
    const RaceOrder& order = race.ui().raceOrder();
    ASSERT_TRUE(race.RoadUnder(car.transform().position())) << "on the road before it is thrown off";
    const float leftAt = race.Along(car);
    const float progress = order.progress(d.id);
    ASSERT_GT(progress, 60.f) << "well into its lap";
    const int place = order.PlaceOf(d.id);

    RescueRace::ThrowOff(car);
    double back = -1;
    for (int i = 0; i < 150 && back < 0; ++i) {
      race.world().Steps(1);
      if (race.rescue().rescues() > 0) back = i * 0.02;
    }
    ASSERT_GE(back, 0) << "rescued within three seconds";
    EXPECT_LT(back, 2.0);
    const cr::Vector3 p = car.transform().position();
    const auto road = race.RoadUnder(p);
    ASSERT_TRUE(road) << "on the road again";
    EXPECT_LT(p.y - *road, 1.5f);
    const float behind = race.circuit().line()->Wrap(leftAt - race.Along(car) + race.circuit().lap());
    EXPECT_LT(behind, 20.f) << "a little behind where it left the road, never ahead of it";
    EXPECT_GT(behind, 0.f);
    const cr::Vector3 along = race.circuit().line()->At(race.Along(car)).forward;
    EXPECT_GT(glm::dot(car.transform().forward(), along), 0.95f) << "facing along the road";
    // Put down at rest: one step of gravity and throttle since then, from 16 m/s before it left.
    EXPECT_LT(glm::length(car.GetComponent<cr::Rigidbody>()->velocity()), 3.f) << "at rest";

    race.world().Steps(1);
    EXPECT_LE(order.progress(d.id), progress + 0.5f) << "no ground gained by falling off";
    EXPECT_GT(order.progress(d.id), progress - 25) << "no lap lost either";
    EXPECT_GE(order.PlaceOf(d.id), place) << "no place gained";
    race.world().Seconds(6);
    EXPECT_GT(order.progress(d.id), progress + 15) << "and it drives on";
    EXPECT_EQ(race.rescue().rescues(), 1);
  }
}

// A racer on the road casts its ground ray every other step. The same race with a ray every step rescues
// each racer at most one step sooner and at most one step's travel further along; both spots stay behind
// where the racer left the road.
TEST(RoadRescue, ARayEveryOtherStepMovesARescueByOneStepAtMost) {
  for (const std::string& path : {std::string("gamecontroller/Vehicle2"), kRoot + "/OpponentCar3"}) {
    SCOPED_TRACE(path);
    struct Outcome {
      int step = -1;
      float leftAt = 0, speed = 0;
      cr::Vector3 at{0}, forward{0};  // where it was put back, and the road's direction there
    };
    auto run = [&](int every) {
      RescueRace race(2);
      race.rescue().rayEvery = every;
      race.Autopilot(true);
      race.world().Seconds(3.0 + 12);
      cr::GameObject& car = race.Car(path);
      Outcome o;
      o.leftAt = race.Along(car);
      o.speed = glm::length(car.GetComponent<cr::Rigidbody>()->velocity());
      RescueRace::ThrowOff(car);
      for (int i = 0; i < 150 && o.step < 0; ++i) {
        race.world().Steps(1);
        if (race.rescue().rescues() > 0) o.step = i;
      }
      o.at = car.transform().position();
      o.forward = race.circuit().line()->At(race.Along(car)).forward;
      return o;
    };
    const Outcome each = run(1), other = run(2);
    ASSERT_GE(each.step, 0);
    ASSERT_GE(other.step, 0);
    EXPECT_FLOAT_EQ(each.leftAt, other.leftAt) << "the same race up to the throw";
    EXPECT_LE(std::abs(each.step - other.step), 1);
    const float step = other.speed * 0.02f;
    EXPECT_LE(glm::distance(each.at, other.at), step + 0.05f);
    EXPECT_LE(glm::dot(other.at - each.at, each.forward), 0.05f) << "never further along than with a ray every step";
  }
}

// A racer stranded on the land outside the wall, where it cannot drive back, is put back on the road once it
// has stood there for the stranded time; while it is still closing on the road, that time stands still.
TEST(RoadRescue, ARacerStrandedOnTheLandOutsideTheWallIsPutBack) {
  struct Case {
    const char* name;
    float out;           // metres outside the wall's outer face
    float closeSeconds;  // how long it first drives back towards the road
    double notBefore;    // seconds on the land with no rescue yet
    double byThen;       // rescued by then
  };
  for (const Case& c : {Case{"standing still", 5, 0, 3.6, 4.6}, Case{"driving back first", 18, 3, 5.0, 7.8}}) {
    SCOPED_TRACE(c.name);
    RescueRace race(2);
    cr::GameObject& car = race.Car("gamecontroller/Vehicle2");
    race.world().Seconds(3.0 + 12);
    ASSERT_TRUE(race.ui().comienzo);
    const float leftAt = race.Along(car);
    // Onto the land beside the road, at rest, facing along it.
    const cr::road::RoadSample s = race.circuit().line()->At(leftAt);
    const cr::Vector3 right = glm::normalize(cr::Vector3(s.right.x, 0, s.right.z));
    const float face = s.width * 0.5f + 3.5f + 0.6f;  // circuit 5's verge and wall
    const cr::Vector3 above = s.position + right * (face + c.out) + cr::Vec3::up * 30.f;
    auto land = race.world().scene().Service<cr::Physics>().RaycastGround(above, cr::Vec3::down, 60);
    ASSERT_TRUE(land);
    ASSERT_EQ(land->collider->gameObject().name, "Ground");
    car.transform().SetPosition(land->point + cr::Vec3::up * 0.6f);
    car.transform().SetRotation(cr::LookRotation(s.forward));
    auto* body = car.GetComponent<cr::Rigidbody>();
    body->SetVelocity(cr::Vector3(0));
    double t = 0, back = -1;
    for (; t < c.byThen + 0.5 && back < 0; t += 0.02) {
      if (t < c.closeSeconds) body->SetVelocity(-right * 3.f + cr::Vector3(0, body->velocity().y, 0));
      race.world().Steps(1);
      if (race.rescue().rescues() > 0) back = t;
    }
    ASSERT_GE(back, 0) << "rescued";
    EXPECT_GT(back, c.notBefore);
    EXPECT_LT(back, c.byThen);
    ASSERT_TRUE(race.RoadUnder(car.transform().position())) << "on the road again";
    const float behind = race.circuit().line()->Wrap(leftAt - race.Along(car) + race.circuit().lap());
    EXPECT_LT(behind, 20.f) << "a little behind where it left the road";
    EXPECT_EQ(race.rescue().rescues(), 1);
  }
}

// Where frames are drawn, the player's own rescue dips the screen to black, holds it a moment and clears it
// again; an opponent's rescue leaves the screen alone, and a run that draws no frames makes no cover at all.
TEST(RoadRescue, ThePlayersRescueDipsTheScreenToBlackAndBackWhereFramesAreDrawn) {
  struct Case {
    std::string path;
    bool drawn;
    bool dips;
  };
  for (const Case& c : {Case{"gamecontroller/Vehicle2", true, true}, Case{kRoot + "/OpponentCar3", true, false},
                        Case{"gamecontroller/Vehicle2", false, false}}) {
    SCOPED_TRACE(c.path + (c.drawn ? ", drawn" : ", headless"));
    RescueRace race(2);
    race.world().rt().presentation.drawsFrames = c.drawn;
    race.Autopilot(true);
    race.world().Seconds(3.0 + 8);
    RescueRace::ThrowOff(race.Car(c.path));
    for (int i = 0; i < 150 && race.rescue().rescues() == 0; ++i) race.world().Steps(1);
    ASSERT_EQ(race.rescue().rescues(), 1);
    const cr::GameObject* cover = race.world().scene().Find("RescueFade");
    EXPECT_EQ(race.rescue().fade().running(), c.dips);
    if (!c.dips) {
      EXPECT_TRUE(!cover || !cover->activeInHierarchy());
      continue;
    }
    ASSERT_TRUE(cover && cover->activeInHierarchy());
    EXPECT_GE(cover->GetComponent<cr::Canvas>()->sortingOrder, RescueFade::kSortingOrder);
    const cr::Image* image = cover->transform().Find("Cover")->gameObject().GetComponent<cr::Image>();
    EXPECT_FLOAT_EQ(image->color.a, 1) << "black at once";
    EXPECT_FALSE(image->raycastTarget) << "the HUD's buttons stay usable under it";
    race.world().Seconds(0.34);
    EXPECT_GT(image->color.a, 0.2f) << "clearing";
    EXPECT_LT(image->color.a, 0.8f);
    race.world().Seconds(0.3);
    EXPECT_FALSE(race.rescue().fade().running());
    EXPECT_FALSE(cover->activeInHierarchy()) << "gone again";
  }
}

// Above the road and over a surface, or in the air only briefly, nothing is rescued: the hover car floating on
// its own, a jump 12 m up, a car resting on the raised lift bridge and on the elevator's platform. Nor is
// anything before the start or after the finish.
TEST(RoadRescue, NothingAboveTheRoadOrOutsideTheRaceIsRescued) {
  {
    SCOPED_TRACE("the hover car floating, then a jump");
    RescueRace race(0);
    cr::GameObject& car = race.Car("gamecontroller/Vehicle0");
    race.world().Seconds(3.5 + 4);
    car.GetComponent<cr::Rigidbody>()->SetVelocity(cr::Vector3(0, 15, 0));
    race.world().Seconds(5);
    EXPECT_EQ(race.rescue().rescues(), 0);
    EXPECT_TRUE(race.RoadUnder(car.transform().position())) << "it came down on the road";
  }
  for (const char* piece : {"TrackElements/Bridge3/Bridge", "TrackElements/Elevator5"}) {
    SCOPED_TRACE(piece);
    RescueRace race(2);
    race.world().Seconds(3.5);
    cr::GameObject& car = race.Car("gamecontroller/Vehicle2");
    cr::GameObject& deck = race.Car(kRoot + "/" + piece);
    const cr::Vector3 top = deck.transform().position();
    // Onto its top, wherever it is now: the ray down from high above finds the deck first.
    auto hit = race.world().scene().Service<cr::Physics>().RaycastGround(top + cr::Vec3::up * 30.f, cr::Vec3::down, 40);
    ASSERT_TRUE(hit);
    car.transform().SetPosition(hit->point + cr::Vec3::up * 0.6f);
    car.GetComponent<cr::Rigidbody>()->SetVelocity(cr::Vector3(0));
    race.world().Seconds(4);
    EXPECT_EQ(race.rescue().rescues(), 0)
        << "on " << hit->collider->gameObject().name << " at "
        << hit->point.y - race.circuit().line()->At(race.Along(car)).position.y << " m above the road";
  }
  {
    SCOPED_TRACE("during the countdown and after the finish");
    RescueRace race(2);
    race.world().Seconds(1);
    cr::GameObject& opponent = race.Car(kRoot + "/OpponentCar1");
    RescueRace::ThrowOff(opponent);
    race.world().Seconds(1.5);
    EXPECT_FALSE(race.ui().comienzo);
    EXPECT_EQ(race.rescue().rescues(), 0);
    race.world().Seconds(1);  // the start: the opponent under the world is put back now
    EXPECT_EQ(race.rescue().rescues(), 1);

    race.world().Seconds(5);
    UIController::terminado = true;  // the player crosses the line
    race.world().Steps(2);
    cr::GameObject& player = race.Car("gamecontroller/Vehicle2");
    RescueRace::ThrowOff(player);
    race.world().Seconds(4);
    EXPECT_EQ(race.rescue().rescues(), 1) << "nothing rescued under the result panel";
  }
}

}  // namespace
}  // namespace crtest
