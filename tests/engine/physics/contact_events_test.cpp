// OnTriggerEnter and OnCollisionEnter: once per pair, to both sides and their bodies, never between two
// triggers, and not to an object switched off during the step.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

class EventsTest : public PhysicsTest {
 protected:
  // A car body with its collider on a child, sliding along x through whatever stands at the origin.
  cr::GameObject& Car(float x) {
    cr::GameObject& car = Object("Car", {x, 0, 0});
    car.AddComponent<cr::Rigidbody>().SetUseGravity(false);
    AddBox(Object("ColliderBottom", {0, 0, 0}, &car.transform()), {1, 1, 1});
    return car;
  }
  static ContactLog& Log(cr::GameObject& o) {
    if (auto* log = o.GetComponent<ContactLog>()) return *log;
    return o.AddComponent<ContactLog>();
  }
};

TEST_F(EventsTest, ATriggerEntersOnceAndBothSidesAndTheBodyHearIt) {
  cr::GameObject& gate = Box("Meta", {0, 0, 0}, {1, 4, 4}, 0);
  gate.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  cr::GameObject& car = Car(-3);
  cr::GameObject& bottom = *scene().FindPath("Car/ColliderBottom");
  for (auto* o : {&gate, &bottom, &car}) Log(*o);
  Body(car).SetVelocity({5, 0, 0});
  Steps(60);  // drives through and out the other side
  EXPECT_GT(car.transform().position().x, 2.5f);
  EXPECT_EQ(Log(gate).triggers, std::vector<std::string>{"ColliderBottom"});
  EXPECT_EQ(Log(bottom).triggers, std::vector<std::string>{"Meta"});
  EXPECT_EQ(Log(car).triggers, std::vector<std::string>{"Meta"});
  EXPECT_TRUE(Log(car).collisions.empty());

  // Driving back in is a new entry.
  Body(car).SetVelocity({-5, 0, 0});
  Steps(40);
  EXPECT_EQ(Log(gate).triggers.size(), 2u);
}

TEST_F(EventsTest, TwoTriggersNeverReportAndAStaticPairNeedsABody) {
  // Two static triggers overlapping each other and a static wall; a trigger on a car overlaps all three.
  cr::GameObject& a = Box("A", {0, 0, 0}, {2, 2, 2}, 0);
  cr::GameObject& b = Box("B", {0.5f, 0, 0}, {2, 2, 2}, 0);
  cr::GameObject& wall = Box("Wall", {0, 0.5f, 0}, {1, 1, 1}, 0);
  a.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  b.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  cr::GameObject& car = Car(0.2f);
  cr::GameObject& sensor = *scene().FindPath("Car/ColliderBottom");
  sensor.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  for (auto* o : {&a, &b, &wall, &sensor, &car}) Log(*o);
  Steps(5);
  EXPECT_TRUE(Log(a).triggers.empty());
  EXPECT_TRUE(Log(b).triggers.empty());
  EXPECT_EQ(Log(wall).triggers, std::vector<std::string>{"ColliderBottom"});
  EXPECT_EQ(Log(sensor).triggers, std::vector<std::string>{"Wall"});
  EXPECT_EQ(Log(car).triggers, std::vector<std::string>{"Wall"});
}

TEST_F(EventsTest, TwoTriggersOnMovingBodiesPassThroughEachOtherInSilence) {
  // Each trigger has a body, so only the trigger-pair rule keeps them quiet.
  cr::GameObject& left = Car(-3);
  cr::GameObject& right = Object("Other", {3, 0, 0});
  right.AddComponent<cr::Rigidbody>().SetUseGravity(false);
  AddBox(Object("Sensor", {0, 0, 0}, &right.transform()), {1, 1, 1});
  cr::GameObject& bottom = *scene().FindPath("Car/ColliderBottom");
  cr::GameObject& sensor = *scene().FindPath("Other/Sensor");
  bottom.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  sensor.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  for (auto* o : {&left, &right, &bottom, &sensor}) Log(*o);
  Body(left).SetVelocity({5, 0, 0});
  Body(right).SetVelocity({-5, 0, 0});
  Steps(60);  // they meet in the middle and carry on through each other
  EXPECT_GT(left.transform().position().x, 2.5f);
  EXPECT_LT(right.transform().position().x, -2.5f);
  for (auto* o : {&left, &right, &bottom, &sensor}) {
    EXPECT_TRUE(Log(*o).triggers.empty()) << o->name << " heard " << Log(*o).triggers.front();
    EXPECT_TRUE(Log(*o).collisions.empty()) << o->name;
  }
}

TEST_F(EventsTest, ACollisionEntersOnceWithItsContactsAndTheSpeedOfTheImpact) {
  cr::GameObject& ground = Box("road", {0, -0.5f, 0}, {20, 1, 20}, 0);
  cr::GameObject& crate = Box("Crate", {0, 5, 0}, {1, 1, 1}, 3);
  Log(ground);
  Log(crate);
  Steps(100);  // falls 4.5 m and comes to rest
  ASSERT_EQ(Log(crate).collisions, std::vector<std::string>{"road"});
  ASSERT_EQ(Log(ground).collisions, std::vector<std::string>{"Crate"});
  const cr::Collision& hit = Log(crate).seen[0];
  EXPECT_NEAR(hit.relativeSpeed(), std::sqrt(2 * 9.81 * 4.5), 0.4);
  EXPECT_LT(hit.relativeVelocity.y, 0);  // the crate moved down onto the road
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_EQ(hit.contacts[0].thisCollider, crate.GetComponent<cr::Collider>());
  EXPECT_EQ(hit.contacts[0].otherCollider, ground.GetComponent<cr::Collider>());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);  // from the road toward the crate
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.15);   // it sinks in a little at 9 m/s
  EXPECT_EQ(hit.rigidbody, nullptr);
  const cr::Collision& other = Log(ground).seen[0];
  EXPECT_EQ(other.rigidbody, crate.GetComponent<cr::Rigidbody>());
  EXPECT_NEAR(other.contacts[0].normal.y, -1, 1e-3);
  EXPECT_EQ(other.contacts[0].thisCollider, ground.GetComponent<cr::Collider>());
}

TEST_F(EventsTest, AnObjectSwitchedOffInACallbackHearsNoMoreOfThatStep) {
  cr::GameObject& gate = Box("Gate", {0, 0, 0}, {1, 4, 4}, 0);
  gate.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  cr::GameObject& car = Car(-1.2f);
  ContactLog& gateLog = Log(gate);
  ContactLog& carLog = Log(car);
  // The gate hears first and switches the car off: the car and its collider get nothing.
  Log(*scene().FindPath("Car/ColliderBottom"));
  gateLog.onEvent = [&] { car.SetActive(false); };
  Body(car).SetVelocity({5, 0, 0});
  Steps(20);
  EXPECT_EQ(gateLog.triggers.size(), 1u);
  EXPECT_TRUE(carLog.triggers.empty());
  EXPECT_TRUE(Log(*scene().FindPath("Car/ColliderBottom")).triggers.empty());
}

}  // namespace
}  // namespace crtest
