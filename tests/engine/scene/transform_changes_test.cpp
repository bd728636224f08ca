// A scene that tracks transform changes lists each changed transform once, whichever way it was changed,
// so that physics can skip the pieces nothing moved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

// Parent holds Child, and Other stands apart as a second parent to move to. Tracking is off here,
// so the tests turn it on themselves.
class TransformChangesTest : public ::testing::Test {
 protected:
  TransformChangesTest() : runtime(MakeRuntime({})), scene(runtime->context, "Test") {
    parent = &scene.CreateObject("Parent").transform();
    child = &scene.CreateObject("Child", parent).transform();
    other = &scene.CreateObject("Other").transform();
  }
  // Empties the scene's list and returns the names in its order, with "(gone)" for a reference
  // whose object was destroyed. Live transforms also get their changed flag cleared, so one call
  // leaves both list and flags ready for the next round.
  std::vector<std::string> Taken() {
    std::vector<std::string> names;
    for (const cr::Ref<cr::Transform>& t : scene.TakeChangedTransforms()) {
      names.push_back(t ? t->gameObject().name : "(gone)");
      if (t) t->ClearChanged();
    }
    return names;
  }
  // scene is built from runtime's context, so runtime must be declared first; it is then destroyed
  // last.
  std::unique_ptr<cr::Runtime> runtime;
  cr::Scene scene;
  cr::Transform* parent = nullptr;
  cr::Transform* child = nullptr;
  cr::Transform* other = nullptr;
};

TEST_F(TransformChangesTest, EveryWayOfChangingATransformListsItOnce) {
  // The three objects were made before this call, so the first case finds only its own change in
  // the list.
  scene.TrackTransformChanges();
  const struct {
    const char* what;
    // A std::function rather than a plain function pointer, because the new-parent case captures
    // this to reach other.
    std::function<void(cr::Transform&)> change;
  } cases[] = {
      {"local position",
       [](cr::Transform& t) {
         t.SetLocalPosition({1, 2, 3});
       }},
      {"local rotation",
       [](cr::Transform& t) {
         t.SetLocalRotation(cr::AngleAxis(30, {0, 1, 0}));
       }},
      {"local scale",
       [](cr::Transform& t) {
         t.SetLocalScale({2, 2, 2});
       }},
      {"local euler angles",
       [](cr::Transform& t) {
         t.SetLocalEulerAngles({0, 90, 0});
       }},
      {"world position",
       [](cr::Transform& t) {
         t.SetPosition({5, 0, 0});
       }},
      {"world rotation",
       [](cr::Transform& t) {
         t.SetRotation(cr::AngleAxis(10, {1, 0, 0}));
       }},
      {"rotate",
       [](cr::Transform& t) {
         t.Rotate({0, 1, 0}, 45);
       }},
      {"translate",
       [](cr::Transform& t) {
         t.Translate({0, 0, 1});
       }},
      {"look at", [](cr::Transform& t) { t.LookAt(cr::Vector3(10, 3, -4)); }},
      {"a new parent", [this](cr::Transform& t) { t.SetParent(other); }},
      {"no parent", [](cr::Transform& t) { t.SetParent(nullptr); }},
  };
  for (const auto& c : cases) {
    c.change(*child);
    c.change(*child);  // twice: still listed once
    EXPECT_TRUE(child->changed()) << c.what;
    EXPECT_EQ(Taken(), std::vector<std::string>{"Child"}) << c.what;
    EXPECT_FALSE(child->changed()) << c.what;
    EXPECT_TRUE(Taken().empty()) << c.what;
    // The reparenting cases leave Child elsewhere, so it goes back under Parent, and the list is
    // drained in case that move was noted. Local values aren't reset and carry over to the next
    // case.
    child->SetParent(parent);
    Taken();
  }
  // Reads change nothing; a parent's change lists the parent alone (whoever syncs follows it down).
  (void)child->position();
  (void)child->rotation();
  EXPECT_TRUE(Taken().empty());
  parent->SetLocalPosition({0, 1, 0});
  EXPECT_EQ(Taken(), std::vector<std::string>{"Parent"});
}

TEST_F(TransformChangesTest, NothingIsListedUntilAskedAndAGoneObjectReadsNull) {
  child->SetLocalPosition({1, 0, 0});
  EXPECT_FALSE(child->changed());
  EXPECT_TRUE(Taken().empty());

  scene.TrackTransformChanges();
  other->SetLocalPosition({1, 0, 0});
  child->SetLocalPosition({2, 0, 0});
  scene.Destroy(other->gameObject());
  // Other is destroyed once this returns, yet its entry keeps its place: it changed first, so the
  // result is "(gone)" and then "Child".
  scene.RunEndOfFrame();
  EXPECT_EQ(Taken(), (std::vector<std::string>{"(gone)", "Child"}));
}

}  // namespace
}  // namespace crtest
