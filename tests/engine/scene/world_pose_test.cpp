// A transform keeps its world pose between reads; whatever moves it, or anything above it, must be seen by the
// next read as surely as if nothing were kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

// The world pose from the local values alone, walking up the parents.
cr::Matrix4 Composed(const cr::Transform& t) {
  cr::Matrix4 m(1.f);
  for (const cr::Transform* at = &t; at; at = at->parent()) {
    const cr::Matrix4 local = glm::translate(cr::Matrix4(1.f), at->localPosition()) *
                              glm::mat4_cast(at->localRotation()) * glm::scale(cr::Matrix4(1.f), at->localScale());
    m = local * m;
  }
  return m;
}

cr::Quaternion ComposedRotation(const cr::Transform& t) {
  cr::Quaternion q(1, 0, 0, 0);
  for (const cr::Transform* at = &t; at; at = at->parent()) q = at->localRotation() * q;
  return glm::normalize(q);
}

void ExpectPoseOf(const cr::Transform& t, const std::string& what) {
  const cr::Matrix4 want = Composed(t), got = t.localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
  const cr::Vector3 p = t.position(), wantP(want[3]);
  EXPECT_NEAR(glm::distance(p, wantP), 0.f, 1e-4f) << what;
  const float dot = std::fabs(glm::dot(t.rotation(), ComposedRotation(t)));
  EXPECT_NEAR(dot, 1.f, 1e-5f) << what;
  const cr::Vector3 far = t.TransformPoint({0, 0, 10});
  EXPECT_NEAR(glm::distance(far, cr::Vector3(want * cr::Vector4(0, 0, 10, 1))), 0.f, 1e-3f) << what;
}

class WorldPoseTest : public ::testing::Test {
 public:
  WorldPoseTest() : runtime(MakeRuntime({})), scene(runtime->context, "Test") {
    top = &scene.CreateObject("Top").transform();
    middle = &scene.CreateObject("Middle", top).transform();
    leaf = &scene.CreateObject("Leaf", middle).transform();
    other = &scene.CreateObject("Other").transform();
    top->SetLocalPosition({10, 0, 0});
    top->SetLocalRotation(cr::AngleAxis(30, {0, 1, 0}));
    middle->SetLocalPosition({0, 2, 5});
    middle->SetLocalScale({2, 2, 2});
    leaf->SetLocalPosition({1, 0, 0});
    leaf->SetLocalRotation(cr::AngleAxis(20, {1, 0, 0}));
    other->SetLocalPosition({-4, 1, 3});
    other->SetLocalRotation(cr::AngleAxis(-70, {0, 0, 1}));
  }
  std::unique_ptr<cr::Runtime> runtime;
  cr::Scene scene;
  cr::Transform* top = nullptr;
  cr::Transform* middle = nullptr;
  cr::Transform* leaf = nullptr;
  cr::Transform* other = nullptr;
};

TEST_F(WorldPoseTest, AChangeAnywhereAboveIsSeenBelow) {
  const struct {
    const char* what;
    std::function<void(WorldPoseTest&)> change;
  } cases[] = {
      {"top moves",
       [](WorldPoseTest& f) {
         f.top->SetLocalPosition({3, 4, 5});
       }},
      {"top turns",
       [](WorldPoseTest& f) {
         f.top->Rotate({0, 1, 0}, 45);
       }},
      {"middle grows",
       [](WorldPoseTest& f) {
         f.middle->SetLocalScale({1, 3, 1});
       }},
      {"middle set in world",
       [](WorldPoseTest& f) {
         f.middle->SetPosition({0, 0, 0});
       }},
      {"middle looks away", [](WorldPoseTest& f) { f.middle->LookAt(cr::Vector3(5, 5, 5)); }},
      {"leaf turns",
       [](WorldPoseTest& f) {
         f.leaf->SetLocalEulerAngles({0, 0, 90});
       }},
      {"middle under another, pose kept", [](WorldPoseTest& f) { f.middle->SetParent(f.other); }},
      {"middle under another, local kept", [](WorldPoseTest& f) { f.middle->SetParent(f.other, false); }},
      {"middle to the root", [](WorldPoseTest& f) { f.middle->SetParent(nullptr, false); }},
      {"the new parent moves",
       [](WorldPoseTest& f) {
         f.middle->SetParent(f.other, false);
         (void)f.leaf->position();
         f.other->SetLocalPosition({0, 9, 0});
       }},
      {"the old parent moves",
       [](WorldPoseTest& f) {
         f.middle->SetParent(f.other, false);
         (void)f.leaf->position();
         f.top->SetLocalPosition({0, 9, 0});
       }},
      // Only the rotation was read above: the kept rotation alone must not hide the leaf from a change.
      {"rotation read, then top turns",
       [](WorldPoseTest& f) {
         f.top->SetLocalPosition({1, 1, 1});
         (void)f.leaf->rotation();
         f.top->SetLocalRotation(cr::AngleAxis(80, {1, 0, 0}));
       }},
      // The middle alone read again after a change: the leaf is still forgotten when the top moves next.
      {"middle read between two changes",
       [](WorldPoseTest& f) {
         f.middle->SetLocalPosition({0, 0, 1});
         (void)f.middle->localToWorldMatrix();
         f.top->SetLocalPosition({0, -3, 0});
       }},
  };
  for (const auto& c : cases) {
    WorldPoseTest& f = *this;
    ExpectPoseOf(*leaf, std::string(c.what) + " (before)");  // every pose read, so kept
    c.change(f);
    ExpectPoseOf(*leaf, c.what);
    ExpectPoseOf(*middle, c.what);
    ExpectPoseOf(*other, c.what);
    // Back to the fixture's tree for the next case.
    middle->SetParent(top, false);
    top->SetLocalPosition({10, 0, 0});
    top->SetLocalRotation(cr::AngleAxis(30, {0, 1, 0}));
    middle->SetLocalPosition({0, 2, 5});
    middle->SetLocalRotation(cr::Quaternion(1, 0, 0, 0));
    middle->SetLocalScale({2, 2, 2});
    leaf->SetLocalRotation(cr::AngleAxis(20, {1, 0, 0}));
    other->SetLocalPosition({-4, 1, 3});
  }
}

TEST_F(WorldPoseTest, AnObjectMadeUnderAReadParentAndAChildOfADestroyedOneReadTheirOwnPose) {
  ExpectPoseOf(*leaf, "read");
  cr::Transform& late = scene.CreateObject("Late", leaf).transform();
  late.SetLocalPosition({0, 0, 3});
  ExpectPoseOf(late, "made under a read parent");

  // The leaf leaves a parent about to go; it reads where it now is, not where it was.
  leaf->SetParent(other, false);
  scene.Destroy(middle->gameObject());
  scene.RunEndOfFrame();
  ExpectPoseOf(*leaf, "after the old parent went");
  ExpectPoseOf(late, "below it");
}

}  // namespace
}  // namespace crtest
