// Rays against a big static triangle mesh (a circuit's road or land): short rays go through the physics' own
// grid of the mesh, long ones through Bullet's tree; both must find the surface where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/physics/grid_terrain.h"
#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

// A 400 m square of 20,000 triangles.
const GridTerrain kTerrain{100, 4, [](int x, int z) {
  return 3.f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.05f * x;
}};

class MeshRaycastTest : public PhysicsTest {
 protected:
  cr::GameObject& Land(const Vector3& position, const Vector3& euler, const Vector3& scale) {
    cr::GameObject& land = Object("Land", position);
    land.transform().SetLocalEulerAngles(euler);
    land.transform().SetLocalScale(scale);
    land.AddComponent<cr::MeshCollider>().SetMesh(kTerrain.Mesh());
    Steps(1);
    return land;
  }
};

TEST_F(MeshRaycastTest, AShortRayFindsTheSurfaceFromAboveAndBelowWhereverTheMeshIs) {
  // Offset and scaled: the surface point (x, z) of the mesh is at (10 + 1.5 x, 2 y - 5, -20 + 1.5 z).
  cr::GameObject& land = Land({10, -5, -20}, {0, 0, 0}, {1.5f, 2, 1.5f});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(1, kTerrain.Size() - 1);
  for (int i = 0; i < 200; ++i) {
    const float x = across(rng), z = across(rng);
    const Vector3 surface(10 + 1.5f * x, 2 * kTerrain.SurfaceAt(x, z) - 5, -20 + 1.5f * z);
    auto down = physics().Raycast(surface + Vector3(0, 1, 0), {0, -1, 0}, 2);
    ASSERT_TRUE(down) << "at " << x << ", " << z;
    EXPECT_NEAR(down->point.y, surface.y, 2e-3f) << "at " << x << ", " << z;
    EXPECT_NEAR(down->distance, 1, 2e-3f);
    EXPECT_GT(down->normal.y, 0.3f) << "the normal faces the ray's start";
    EXPECT_EQ(down->collider->gameObject().name, "Land");
    auto up = physics().Raycast(surface - Vector3(0, 1, 0), {0, 1, 0}, 2);
    ASSERT_TRUE(up) << "the underside is hit too, at " << x << ", " << z;
    EXPECT_NEAR(up->point.y, surface.y, 2e-3f);
    EXPECT_LT(up->normal.y, -0.3f);
    EXPECT_FALSE(physics().Raycast(surface + Vector3(0, 1, 0), {0, -1, 0}, 0.9f)) << "falls short";
  }
  EXPECT_FALSE(physics().Raycast({0, 10, -30}, {0, -1, 0}, 50)) << "beside the mesh";
  land.layer = rt().project.NameToLayer("Characters");
  EXPECT_FALSE(physics().Raycast({300, 10, 300}, {0, -1, 0}, 50, ~(1 << land.layer))) << "its layer masked out";
  EXPECT_TRUE(physics().Raycast({300, 10, 300}, {0, -1, 0}, 50));

  // Moved by code, the mesh is hit where it is now.
  const Vector3 at(10 + 1.5f * 200, 0, -20 + 1.5f * 200);
  const float before = physics().Raycast(at + Vector3(0, 20, 0), {0, -1, 0}, 40)->point.y;
  land.transform().SetLocalPosition(land.transform().localPosition() + cr::Vector3(0, 3, 0));
  Steps(1);
  auto after = physics().Raycast(at + Vector3(0, 20, 0), {0, -1, 0}, 40);
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->point.y, before + 3, 2e-3f);
}

TEST_F(MeshRaycastTest, ShortAndLongRaysFindTheSameHitOnATurnedMesh) {
  Land({-150, 2, 80}, {0, 33, 0}, {1, 1, 1});
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  int compared = 0;
  for (int i = 0; i < 300; ++i) {
    const Vector3 origin(-150 + 300 * unit(rng), 8 + 4 * unit(rng), 80 + 300 * unit(rng));
    const Vector3 direction = glm::normalize(Vector3(unit(rng) - 0.5f, -1.f, unit(rng) - 0.5f));
    auto longRay = physics().Raycast(origin, direction, 3000);  // across the whole mesh: Bullet's tree
    if (!longRay || longRay->distance > 25) continue;
    auto shortRay = physics().Raycast(origin, direction, 25);  // a few cells: the grid
    ASSERT_TRUE(shortRay) << "ray " << i;
    EXPECT_NEAR(glm::length(shortRay->point - longRay->point), 0, 2e-3f) << "ray " << i;
    EXPECT_NEAR(shortRay->distance, longRay->distance, 2e-3f) << "ray " << i;
    EXPECT_GT(glm::dot(shortRay->normal, longRay->normal), 0.9999f) << "ray " << i;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// Without triangles of its own, a mesh collider collides with the mesh its object holds: the renderer's, which
// may be set after the collider is added (a procedural shape makes it when the scene wakes).
TEST_F(MeshRaycastTest, WithoutTrianglesOfItsOwnItTakesTheMeshItsObjectHolds) {
  cr::GameObject& land = Object("Land", {0, 0, 0});
  land.AddComponent<cr::MeshCollider>();
  land.AddComponent<cr::MeshRenderer>().mesh = kTerrain.Mesh();
  Steps(1);
  auto hit = physics().Raycast({200, 20, 200}, {0, -1, 0}, 50);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, kTerrain.SurfaceAt(200, 200), 2e-3f);
  EXPECT_EQ(hit->collider->gameObject().name, "Land");
}

// A short ray over a mesh its grid answers still finds whatever else stands there: a body (resting, or moved
// by code since the last step), a static box, a trigger when rays hit triggers; and passes what it must (a
// ground ray every moving body, and a trigger one carries).
TEST_F(MeshRaycastTest, AShortRayOverTheMeshFindsWhatElseStandsThere) {
  Land({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  auto top = [](float x, float z) { return kTerrain.SurfaceAt(x, z) + 2; };
  cr::GameObject& crate = Box("Crate", {100, top(100, 100), 100}, {2, 2, 2}, 10);
  Body(crate).SetUseGravity(false);
  Box("Rock", {120, top(120, 120), 120}, {2, 2, 2}, 0);
  cr::GameObject& gate = Box("Gate", {140, top(140, 140), 140}, {2, 2, 2}, 0);
  gate.GetComponent<cr::BoxCollider>()->SetTrigger(true);
  cr::GameObject& ghost = Box("Ghost", {160, top(160, 160), 160}, {2, 2, 2}, 10);
  Body(ghost).SetUseGravity(false);
  ghost.layer = rt().project.NameToLayer("Characters");
  cr::GameObject& lift = Box("Lift", {180, top(180, 180), 180}, {2, 2, 2}, 10);
  Body(lift).SetKinematic(true);
  cr::GameObject& carried = Box("Carried", {200, top(200, 200), 200}, {2, 2, 2}, 10);
  Body(carried).SetUseGravity(false);
  AddBox(Object("Sensor", {0, 0, 0}, &carried.transform()), {3, 3, 3}).SetTrigger(true);
  Steps(1);
  const int noGhosts = ~(1 << ghost.layer);
  const struct {
    const char* what;
    float x, z;
    bool hitTriggers, ground;
    const char* hits;
  } cases[] = {
      {"a body", 100, 100, false, false, "Crate"},
      {"a body's edge", 100.95f, 99.05f, false, false, "Crate"},
      {"just past a body's edge", 101.2f, 100, false, false, "Land"},
      {"a static box", 120, 120, false, false, "Rock"},
      {"a trigger, rays passing triggers", 140, 140, false, false, "Land"},
      {"a trigger, rays hitting triggers", 140, 140, true, false, "Gate"},
      {"a body on a layer masked out", 160, 160, false, false, "Land"},
      {"open land", 170, 170, false, false, "Land"},
      {"a body, by a ground ray", 100, 100, false, true, "Land"},
      {"a kinematic body, by a ground ray", 180, 180, false, true, "Lift"},
      {"a static box, by a ground ray", 120, 120, false, true, "Rock"},
      {"a static trigger, by a ground ray hitting triggers", 140, 140, true, true, "Gate"},
      {"a moving body's trigger, by a ground ray hitting triggers", 200, 200, true, true, "Land"},
      {"a moving body's trigger, by a ray hitting triggers", 200, 200, true, false, "Sensor"},
  };
  for (const auto& c : cases) {
    rt().project.raysHitTriggers = c.hitTriggers;
    const Vector3 from{c.x, top(c.x, c.z) + 3, c.z};
    auto hit = c.ground ? physics().RaycastGround(from, {0, -1, 0}, 8, noGhosts)
                        : physics().Raycast(from, {0, -1, 0}, 8, noGhosts);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->gameObject().name, c.hits) << c.what;
  }
  rt().project.raysHitTriggers = false;
  // Moved by code, the body is found where it is now and no longer where it was.
  crate.transform().SetPosition({60, top(60, 60), 60});
  Steps(1);
  auto moved = physics().Raycast({60, top(60, 60) + 3, 60}, {0, -1, 0}, 8);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->gameObject().name, "Crate");
  auto left = physics().Raycast({100, top(100, 100) + 3, 100}, {0, -1, 0}, 8);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->collider->gameObject().name, "Land");
}

}  // namespace
}  // namespace crtest
