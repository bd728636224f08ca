// Physics data that cannot work stops the scene load with the file, the object and the field.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

// One scene file that must fail to load, with the fragments its error has to contain. Each
// fragment is searched for separately, so their order and the wording between them are free.
struct BadCase {
  const char* file;
  std::vector<std::string> mentions;
};

TEST(PhysicsBadInput, ABrokenPhysicsSetupNamesTheFileTheObjectAndTheField) {
  auto rt = MakeRuntime({FixtureRoot() / "physics"});
  const BadCase cases[] = {
      {"scenes/body_without_collider.json",
       {"scenes/body_without_collider.json: objects[1].components[0]", "Rigidbody of 'Car'", "no collider"}},
      {"scenes/wheel_without_radius.json",
       {"scenes/wheel_without_radius.json: objects[0].overrides[\"WheelFL\"].components.WheelCollider.radius",
        "WheelCollider of 'Kart/WheelFL'", "must be above 0 (it is -0.3)"}},
      {"scenes/empty_mesh.json",
       {"scenes/empty_mesh.json: objects[0].children[0].components[0].triangles", "MeshCollider of 'road/Section3'",
        "no triangles"}},
      {"scenes/mesh_index_out_of_range.json",
       {"components[0].triangles", "MeshCollider of 'Ramp'", "'triangles'[2] is 3 but there are 3 vertices"}},
      {"scenes/wheel_bad_friction.json",
       {"objects[0].children[0].components[0].forwardFriction", "unknown key 'grip'"}},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier file cannot satisfy this one's
    // fragments.
    std::string error;
    auto scene = cr::SceneLoader::Load(rt->context, "bad", c.file, error);
    EXPECT_FALSE(scene) << c.file;
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.file << " -> " << error;
  }
}

TEST(PhysicsBadInput, AGoodSetupLoadsAndItsPrefabAndMeshWork) {
  auto rt = MakeRuntime({FixtureRoot() / "physics"});
  std::string error;
  auto scene = cr::SceneLoader::Load(rt->context, "good", "scenes/good_physics.json", error);
  ASSERT_TRUE(scene) << error;
  // Ownership moves to the runtime here, so the local pointer is empty from now on and later
  // lookups go through activeScene().
  rt->scenes.SetActiveScene(std::move(scene));
  // 50 frames of 0.02 s give the kart one second to fall and settle.
  for (int i = 0; i < 50; ++i) rt->Frame(0.02);
  // The kart came down onto the ground; the ramp's mesh is solid to rays.
  const float y = rt->activeScene()->FindPath("Kart")->transform().position().y;
  // The lower bound catches a kart that fell through the ground, the upper one a kart that never
  // came down.
  EXPECT_GT(y, 0.1f);
  EXPECT_LT(y, 1.f);
  // The ray runs from y = 5 down to y = -5, so something below the ramp could answer too. The name
  // and the height of 0.5, 4.5 along the ray, show that the mesh itself stopped it.
  auto hit = rt->activeScene()->Service<cr::Physics>().Raycast({0, 5, 2}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "Ramp");
  EXPECT_NEAR(hit->point.y, 0.5, 1e-3);
}

TEST(PhysicsSceneData, ACopyOfALiveBodyKeepsTheLocksItsSceneDataGave) {
  auto rt = MakeRuntime({FixtureRoot() / "physics"});
  std::string error;
  auto scene = cr::SceneLoader::Load(rt->context, "locks", "scenes/locked_spinner.json", error);
  ASSERT_TRUE(scene) << error;
  rt->scenes.SetActiveScene(std::move(scene));
  cr::Scene& s = *rt->activeScene();
  cr::GameObject& copy = cr::Instantiate(*s.FindPath("Spinner"), s, {5, 0, 0}, cr::Quaternion(1, 0, 0, 0));
  // The original goes first: if it turns, the locks were lost in loading, not in copying.
  for (cr::GameObject* o : {s.FindPath("Spinner"), &copy}) {
    // The torque is about y and needs the frame after it to act; without a lock on that axis the
    // body would come out spinning.
    o->GetComponent<cr::Rigidbody>()->AddTorque({0, 10, 0});
    rt->Frame(0.02);
    EXPECT_NEAR(glm::length(o->GetComponent<cr::Rigidbody>()->angularVelocity()), 0, 1e-5);
  }
}

}  // namespace
}  // namespace crtest
