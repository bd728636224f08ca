// A piece lowered by code onto a car that stands on a triangle-mesh road: the car is squeezed out from under
// it, never pressed through the road (a kinematic piece does not give way, and neither does the road).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

// Lowers its object at `speed` until its position reaches `floor`, as the track's container does.
struct Lowerer : cr::Component {
  float speed = 2;
  float floor = 0;
  void Update() override {
    Vector3 p = transform().localPosition();
    p.y = std::max(floor, p.y - speed * runtime().time.deltaTime);
    transform().SetLocalPosition(p);
  }
};

// A flat road 40 m square at y = 0, in 4 m quads.
cr::MeshPtr Road() {
  auto mesh = std::make_shared<cr::Mesh>();
  constexpr int kQuads = 10;
  for (int z = 0; z <= kQuads; ++z)
    for (int x = 0; x <= kQuads; ++x) mesh->positions.push_back({x * 4.f - 20, 0, z * 4.f - 20});
  for (uint32_t z = 0; z < kQuads; ++z)
    for (uint32_t x = 0; x < kQuads; ++x) {
      const uint32_t a = z * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

struct PressCase {
  const char* name;
  Vector3 carAt;   // the car's centre; the container comes down over (0, y, 0)
  float carYaw;    // degrees; 0 runs along the container's length
  bool kinematic;  // the container on a kinematic body, or a bare collider moved by code
  bool cabin;      // a cabin on the car's roof: the container touches the car in two places
};

class KinematicPress : public PhysicsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KinematicPress, ACarUnderALoweredContainerEndsBesideItOnTheRoad) {
  const PressCase& c = GetParam();
  Object("Road", {0, 0, 0}).AddComponent<cr::MeshCollider>().SetMesh(Road());
  // The hover car's body: 1.6 by 0.5 by 3 m, 400 kg.
  cr::GameObject& car = Box("Car", c.carAt + Vector3(0, 0.25f, 0), {1.6f, 0.5f, 3}, 400);
  car.transform().SetLocalEulerAngles({0, c.carYaw, 0});
  if (c.cabin) AddBox(car, {1.2f, 0.4f, 1.6f}).SetCenter({0, 0.45f, -0.3f});
  // The container: 2.44 by 2.59 by 6.06 m, its bottom 2 m above the road.
  cr::GameObject& box = Object("Container", {0, 2, 0});
  AddBox(box, {2.44f, 2.59f, 6.06f}).SetCenter({0, 1.295f, 0});
  if (c.kinematic) box.AddComponent<cr::Rigidbody>().SetKinematic(true);
  Steps(10);
  box.AddComponent<Lowerer>();
  float lowest = 1e9f;
  for (int i = 0; i < 180; ++i) {  // 3 s: down in 1 s, then resting on the road
    rt().Frame(1.0 / 60);
    lowest = std::min(lowest, car.transform().position().y);
  }
  ASSERT_FLOAT_EQ(box.transform().position().y, 0);
  // Its centre (0.25 m up when it rests) never sank into the road by more than a contact's give.
  EXPECT_GT(lowest, 0.2f) << c.name;
  const Vector3 p = car.transform().position();
  EXPECT_NEAR(p.y, 0.25f, 0.03f) << c.name;
  // Out from under it, beside it: not overlapping the container, and not thrown away.
  const float outX = std::fabs(p.x) - 1.22f, outZ = std::fabs(p.z) - 3.03f;
  EXPECT_TRUE(outX > 0.7f || outZ > 0.7f) << c.name << ": still under it at (" << p.x << ", " << p.z << ")";
  EXPECT_TRUE(outX < 2 && outZ < 2) << c.name << ": thrown to (" << p.x << ", " << p.z << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KinematicPress,
    ::testing::Values(PressCase{"CentredAlong", {0, 0, 0}, 0, false, false},
                      PressCase{"CentredAlongBody", {0, 0, 0}, 0, true, false},
                      PressCase{"OffToOneSide", {0.6f, 0, 0.5f}, 0, false, false},
                      PressCase{"Across", {0, 0, 1}, 90, false, false},
                      PressCase{"UnderOneEnd", {0.2f, 0, 2.6f}, 0, false, false},
                      PressCase{"AtAnAngleBody", {-0.4f, 0, -1}, 35, true, false},
                      PressCase{"WithACabin", {0.3f, 0, 0}, 0, false, true},
                      PressCase{"WithACabinAtAnAngle", {0, 0, 0.8f}, 20, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace crtest
