// Bodies meet a big static triangle mesh (a circuit's road or land) through its grid: a dropped box comes to rest
// on the surface wherever it lands, on a triangle, an edge or a corner shared by six, and none falls through.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/grid_terrain.h"
#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

// 300 m across: many of the grid's 4 m cells.
const GridTerrain kLand{60, 5, [](int x, int z) { return 1.5f * std::sin(x * 0.4f) * std::cos(z * 0.3f); }};

class MeshContactTest : public PhysicsTest {};

TEST_F(MeshContactTest, ADroppedBoxRestsOnTheSurfaceWhereverItLands) {
  Object("Land", {0, 0, 0}).AddComponent<cr::MeshCollider>().SetMesh(kLand.Mesh());
  const struct {
    const char* what;
    float x, z;
  } spots[] = {
      {"inside a triangle", 101.3f, 52.7f},    {"on a vertex six triangles share", 150, 150},
      {"on a quad's diagonal", 202.5f, 97.5f}, {"on a grid cell's corner", 200, 200},
      {"near the mesh's edge", 2, 297},
  };
  std::vector<cr::GameObject*> boxes;
  for (const auto& s : spots) boxes.push_back(&Box(s.what, {s.x, 4, s.z}, {1, 1, 1}, 5));
  Steps(150);  // three seconds
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Vector3 p = boxes[i]->transform().position();
    const float ground = kLand.SurfaceAt(p.x, p.z);
    EXPECT_GT(p.y, ground) << spots[i].what << ": not through the surface";
    EXPECT_LT(p.y, ground + 1.2f) << spots[i].what << ": resting on it";
    EXPECT_LT(glm::distance(Vector3(p.x, 0, p.z), Vector3(spots[i].x, 0, spots[i].z)), 3.f) << spots[i].what;
    EXPECT_LT(glm::length(Body(*boxes[i]).velocity()), 0.5f) << spots[i].what << ": at rest";
  }
}

}  // namespace
}  // namespace crtest
