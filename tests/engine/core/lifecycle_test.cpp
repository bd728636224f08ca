// Lifecycle order, activation, deferred destroy and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/runtime.h"
#include "tests/support/test_world.h"

namespace {

using Events = std::vector<std::string>;

// Writes each lifecycle call into a shared list as "label.Event", so a test can compare the order
// across frames and objects. The list is not owned and must outlive the component, because
// OnDestroy still writes to it.
class Recorder : public cr::Behaviour {
 public:
  Recorder(Events* e, std::string l) : events(e), label(std::move(l)) {}
  Events* events = nullptr;
  std::string label;
  void Say(const char* what) { events->push_back(label + "." + what); }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void Update() override { Say("Update"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

// The events outlive the runtime (a base built first, ended last): the scene's teardown still records
// OnDestroy.
struct EventsHolder {
  Events events;
};
struct World : EventsHolder, crtest::TestWorld {
  // On an active object Awake and OnEnable are already recorded when this returns; on an inactive
  // one nothing is.
  Recorder& Add(cr::GameObject& obj, std::string label) {
    return obj.AddComponent<Recorder>(&events, std::move(label));
  }
};

Events Only(const Events& all, const std::string& prefix) {
  Events out;
  for (const auto& e : all)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

TEST(Lifecycle, OrderOfFirstFrames) {
  World w;
  auto& obj = w.scene().CreateObject("a");
  w.Add(obj, "a");
  EXPECT_EQ(w.events, (Events{"a.Awake", "a.OnEnable"}));
  w.events.clear();
  // The first frame also shows that Start comes before the first FixedUpdate, not merely before
  // Update.
  w.Frame(0.03);  // one fixed step fits
  EXPECT_EQ(w.events, (Events{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  w.events.clear();
  w.Frame(0.001);  // no fixed step
  EXPECT_EQ(w.events, (Events{"a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectRunsNothingUntilActivated) {
  World w;
  auto& parent = w.scene().CreateObject("p");
  parent.SetActive(false);
  auto& child = w.scene().CreateObject("c", &parent.transform());
  auto& rec = w.Add(child, "c");
  w.Frame();
  EXPECT_TRUE(w.events.empty());
  // The child's own flag stays true; only the state worked out through its parents is false.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(w.events, (Events{"c.Awake", "c.OnEnable"}));
  w.events.clear();
  parent.SetActive(false);
  // No frame has run since the activation, so there is neither a Start nor an Update between
  // OnEnable and OnDisable.
  EXPECT_EQ(w.events, (Events{"c.OnDisable"}));
  w.events.clear();
  parent.SetActive(true);  // Awake only once
  EXPECT_EQ(w.events, (Events{"c.OnEnable"}));
  EXPECT_TRUE(rec.isActiveAndEnabled());
}

TEST(Lifecycle, DisabledBehaviourAwakesButDoesNotRun) {
  World w;
  auto& obj = w.scene().CreateObject("a");
  obj.SetActive(false);
  auto& rec = w.Add(obj, "a");
  // Disabled while the object is still inactive, so the activation meets a disabled component:
  // Awake follows the object's state, OnEnable and Start the component's own.
  rec.SetEnabled(false);
  obj.SetActive(true);
  w.Frame();
  EXPECT_EQ(w.events, (Events{"a.Awake"}));
  w.events.clear();
  rec.SetEnabled(true);
  // Start was held back until the first frame after enabling. The frame is too short for a fixed
  // step, so no FixedUpdate appears.
  w.Frame(0.001);
  EXPECT_EQ(w.events, (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEndsRefs) {
  World w;
  auto& obj = w.scene().CreateObject("a");
  auto& child = w.scene().CreateObject("b", &obj.transform());
  w.Add(obj, "a");
  w.Add(child, "b");
  w.Frame(0.001);
  w.events.clear();
  cr::Ref<cr::GameObject> ref(&child);
  // Only the parent is destroyed; the handle watches the child, which must go with it.
  w.scene().Destroy(obj);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(w.events.empty());
  w.Frame(0.001);
  EXPECT_FALSE(ref);
  // The prefix "a.OnD" keeps OnDisable and OnDestroy and drops whatever else was recorded in the
  // last frame. Filtering each object separately leaves the order between parent and child open.
  EXPECT_EQ(Only(w.events, "a.OnD"), (Events{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(Only(w.events, "b.OnD"), (Events{"b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(w.scene().Find("a"), nullptr);
}

TEST(Lifecycle, DelayedDestroyUsesGameTime) {
  World w;
  auto& obj = w.scene().CreateObject("a");
  cr::Ref<cr::GameObject> ref(&obj);
  w.scene().Destroy(obj, 0.5f);
  // 25 frames bring 0.25 s of the 0.5 s delay. The 100 paused frames must add nothing, and 30 more
  // reach 0.55 s, past the delay.
  for (int i = 0; i < 25; ++i) w.Frame(0.01);
  EXPECT_TRUE(ref);
  w.rt().time.timeScale = 0;
  for (int i = 0; i < 100; ++i) w.Frame(0.01);
  EXPECT_TRUE(ref) << "paused game time must hold the destroy back";
  w.rt().time.timeScale = 1;
  for (int i = 0; i < 30; ++i) w.Frame(0.01);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, SceneEndCallsDisableAndDestroy) {
  Events events;
  {
    World w;
    auto& obj = w.scene().CreateObject("a");
    // Records into the outer list instead of using World::Add, whose list would end together with
    // the world before it could be read.
    obj.AddComponent<Recorder>(&events, "a");
  }
  EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
  // Yaw of 90 turns forward into right; pitch of 90 turns forward into down.
  cr::Quaternion yaw = cr::EulerToQuaternion({0, 90, 0});
  cr::Vector3 f = yaw * cr::Vec3::forward;
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  cr::Vector3 down = cr::EulerToQuaternion({90, 0, 0}) * cr::Vec3::forward;
  EXPECT_NEAR(down.y, -1, 1e-5);
  // z, then x, then y about fixed axes: roll 90 then yaw 90 moves local up to world -z... check by composition.
  cr::Quaternion q = cr::EulerToQuaternion({30, 45, 60});
  // The rightmost factor acts first, so this product turns about z, then x, then y.
  cr::Quaternion manual =
      cr::AngleAxis(45, cr::Vec3::up) * cr::AngleAxis(30, cr::Vec3::right) * cr::AngleAxis(60, cr::Vec3::forward);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1, 1e-5);
  const cr::Vector3 cases[] = {{30, 45, 60}, {0, 270, 0}, {350, 10, 180}, {89, 0, 0}, {0, 0, 0}};
  for (const auto& e : cases) {
    // The rotations are compared, not the angles, because different angles can name the same
    // rotation: a yaw of 270 is also a yaw of -90.
    cr::Vector3 back = cr::QuaternionToEuler(cr::EulerToQuaternion(e));
    EXPECT_NEAR(std::abs(glm::dot(cr::EulerToQuaternion(back), cr::EulerToQuaternion(e))), 1, 1e-4)
        << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Transform, WorldPoseThroughParentsAndLookAt) {
  World w;
  auto& parent = w.scene().CreateObject("p");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = w.scene().CreateObject("c", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  cr::Vector3 p = child.transform().position();
  // The scale makes the local (0, 0, 1) into (0, 0, 2), the yaw of 90 turns that into (2, 0, 0),
  // and the parent's position adds 10.
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Sets the world position, so the parent's offset, yaw and scale have to be undone to find the
  // local one.
  child.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(glm::length(child.transform().position()), 0, 1e-4);

  auto& eye = w.scene().CreateObject("eye");
  eye.transform().LookAt(cr::Vector3(0, 0, -5));
  cr::Vector3 f = eye.transform().forward();
  EXPECT_NEAR(f.z, -1, 1e-5);
  EXPECT_NEAR(eye.transform().up().y, 1, 1e-5);

  eye.transform().Rotate(cr::Vec3::up, 90, cr::Space::Self);
  // A yaw of 90 takes +z to +x, and therefore the eye's -z to -x.
  EXPECT_NEAR(eye.transform().forward().x, -1, 1e-4);

  // Reparenting keeps the world pose by default.
  cr::Vector3 before = eye.transform().position();
  // The parent is moved, turned and scaled, so the local pose has to change for the world pose to
  // stay: the origin becomes (0, 0, -5) in the parent's space.
  eye.transform().SetParent(&parent.transform());
  EXPECT_NEAR(glm::length(eye.transform().position() - before), 0, 1e-4);
  EXPECT_EQ(parent.Find("eye"), &eye);
}

}  // namespace
