/*
 * Tests copying a live object tree with cr::Instantiate. The fixture builds a small scene by hand,
 * makes it live and keeps pointers to the originals, so that a test can tell a copied object from
 * its source. References from the car to its own parts must point at the copy's parts afterwards,
 * while references to objects outside it must stay as they are. Further tests cover when Awake
 * runs on a copy, where a copy lands below a moved and turned parent, and a copy placed inside its
 * own original.
 */
#include "engine/scene/instantiate.h"

#include <gtest/gtest.h>

#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

using cr::GameObject;

// A live scene with "World" (outside the copied tree) and "Car" > "Body" > "Wheel" whose references point
// both inside and outside the car.
class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest() : runtime(MakeRuntime({FixtureRoot()})) {
    auto owned = std::make_unique<cr::Scene>(runtime->context, "Test");
    cr::Scene& s = *owned;
    // The probes are created through their registered type information and added together with it.
    // Unlisted, added further down by its class alone, is the component that must not turn up in a
    // copy.
    const cr::TypeInfo* probeType = runtime->types.Of<Probe>();
    auto addProbe = [&](GameObject& o) -> Probe& {
      return static_cast<Probe&>(o.AddComponent(probeType->create(), probeType));
    };
    world = &s.CreateObject("World");
    worldProbe = &addProbe(*world);
    car = &s.CreateObject("Car");
    car->tag = "Player";
    car->layer = 9;
    car->transform().SetLocalPosition({1, 2, 3});
    body = &s.CreateObject("Body", &car->transform());
    body->transform().SetLocalScale({2, 2, 2});
    wheel = &s.CreateObject("Wheel", &body->transform());
    wheel->SetActive(false);

    carProbe = &addProbe(*car);
    carProbe->speed = 42;
    carProbe->label = "car";
    carProbe->target = body;      // inside
    carProbe->peer = worldProbe;  // outside
    carProbe->waypoints = {wheel, world};
    carProbe->onClick.bindings.push_back({car, "Probe", "SetPause", 3});
    carProbe->onClick.bindings.push_back({world, "Probe", "Hit", {}});
    Probe& bodyProbe = addProbe(*body);
    bodyProbe.peer = carProbe;
    bodyProbe.SetEnabled(false);
    car->AddComponent<Unlisted>();

    // The scene goes live only once all fields and references are set. Ownership moves to the
    // runtime, but the objects stay where they are, so the pointers taken above remain valid.
    runtime->scenes.SetActiveScene(std::move(owned));
    scene = runtime->activeScene();
  }

  std::unique_ptr<cr::Runtime> runtime;
  // This and the pointers below own nothing; they point into the scene held by `runtime`.
  cr::Scene* scene = nullptr;
  GameObject* world = nullptr;
  GameObject* car = nullptr;
  GameObject* body = nullptr;
  GameObject* wheel = nullptr;
  Probe* worldProbe = nullptr;
  Probe* carProbe = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeAndRemapsReferencesInsideIt) {
  GameObject& copy = cr::Instantiate(*car, *scene);
  ASSERT_NE(&copy, car);
  EXPECT_EQ(copy.name, "Car");
  EXPECT_EQ(copy.tag, "Player");
  EXPECT_EQ(copy.layer, 9);
  EXPECT_EQ(copy.transform().localPosition(), cr::Vector3(1, 2, 3));
  GameObject* copyBody = copy.Find("Body");
  GameObject* copyWheel = copy.Find("Body/Wheel");
  ASSERT_TRUE(copyBody && copyWheel);
  EXPECT_EQ(copyBody->transform().localScale(), cr::Vector3(2, 2, 2));
  EXPECT_FALSE(copyWheel->activeSelf());

  Probe& p = *copy.GetComponent<Probe>();
  EXPECT_EQ(p.label, "car");
  EXPECT_EQ(p.target.Get(), copyBody);  // inside: remapped
  EXPECT_EQ(p.peer.Get(), worldProbe);  // outside: left alone
  ASSERT_EQ(p.waypoints.size(), 2u);
  EXPECT_EQ(p.waypoints[0].Get(), copyWheel);
  EXPECT_EQ(p.waypoints[1].Get(), world);
  ASSERT_EQ(p.onClick.bindings.size(), 2u);
  EXPECT_EQ(p.onClick.bindings[0].target.Get(), &copy);
  EXPECT_EQ(p.onClick.bindings[1].target.Get(), world);
  // The copied binding carries the argument 3 and must act on the copy's own Probe. The original's
  // `pause` staying at -1 shows that the call did not reach the car.
  p.onClick.Invoke();
  EXPECT_EQ(p.pause, 3);
  EXPECT_EQ(carProbe->pause, -1);

  Probe& copyBodyProbe = *copyBody->GetComponent<Probe>();
  EXPECT_EQ(copyBodyProbe.peer.Get(), &p);  // a component reference remaps too
  EXPECT_FALSE(copyBodyProbe.enabled());

  EXPECT_EQ(copy.GetComponent<Unlisted>(), nullptr);  // unregistered types are not copied
  EXPECT_EQ(carProbe->target.Get(), body);            // the original is untouched
}

TEST_F(InstantiateTest, AwakeRunsOnceAndSeesTheCopiedFields) {
  GameObject& copy = cr::Instantiate(*car, *scene);
  Probe& p = *copy.GetComponent<Probe>();
  EXPECT_EQ(p.awakeCount, 1);
  EXPECT_EQ(p.speedAtAwake, 42.f);
  EXPECT_TRUE(p.isActiveAndEnabled());
  EXPECT_EQ(copy.Find("Body")->GetComponent<Probe>()->awakeCount, 1);  // disabled, still awoken

  // An inactive original makes an inactive copy that has not woken.
  car->SetActive(false);
  // The original's Probe has already woken, yet the copy starts from a count of 0, so the count is
  // not carried over with the fields.
  GameObject& sleeping = cr::Instantiate(*car, *scene);
  EXPECT_FALSE(sleeping.activeSelf());
  EXPECT_EQ(sleeping.GetComponent<Probe>()->awakeCount, 0);
  sleeping.SetActive(true);
  EXPECT_EQ(sleeping.GetComponent<Probe>()->awakeCount, 1);
}

TEST_F(InstantiateTest, PlacedAtAWorldPoseUnderAParent) {
  // The parent is moved and turned so that a pose wrongly taken as local would show: a local yaw
  // of 45 below a parent yaw of 90 would read as 135 in the world, not 45.
  world->transform().SetLocalPosition({10, 0, 0});
  world->transform().SetLocalEulerAngles({0, 90, 0});
  const cr::Quaternion facing = cr::EulerToQuaternion({0, 45, 0});
  GameObject& copy = cr::Instantiate(*car, *scene, {5, 1, 5}, facing, &world->transform());
  EXPECT_EQ(copy.parent(), world);
  const cr::Vector3 at = copy.transform().position();
  EXPECT_NEAR(at.x, 5, 1e-4f);
  EXPECT_NEAR(at.y, 1, 1e-4f);
  EXPECT_NEAR(at.z, 5, 1e-4f);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 45, 1e-3f);
}

TEST_F(InstantiateTest, CopyPlacedInsideItsOwnOriginal) {
  GameObject& copy = cr::Instantiate(*car, *scene, &body->transform());
  EXPECT_EQ(copy.parent(), body);
  EXPECT_EQ(copy.children().size(), 1u);                // Body only, not the copy itself
  EXPECT_EQ(copy.Find("Body")->children().size(), 1u);  // Wheel only
  // Wheel and the new copy. A copier that attached the copy first and then walked the live
  // children would meet its own result here.
  EXPECT_EQ(body->children().size(), 2u);
}

}  // namespace
}  // namespace crtest
