// CamerasController's cycle and HoverFollowCam's chase: offsets measured when first activated, held behind
// the car whatever its heading, pulled in to a wall on the ray and not to an obstacle beyond its reach.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/transform.h"
#include "game/vehicle/cameras_controller.h"
#include "game/vehicle/hover_follow_cam.h"
#include "tests/vehicle/vehicle_test_support.h"

namespace crtest {
namespace {

using cr::Vector3;

class CamerasTest : public ::testing::Test {
 protected:
  CamerasTest() : world_({FixtureRoot() / "vehicle"}) {
    EXPECT_EQ(world_.Load("scenes/cameras.json"), "");
    world_.Steps(1);
  }
  CamerasController& switcher(const char* car) { return *world_.Object(car).GetComponent<CamerasController>(); }
  int Active(CamerasController& s) {
    int active = -1, count = 0;
    for (size_t i = 0; i < s.cameras.size(); ++i)
      if (s.cameras[i]->activeSelf()) active = static_cast<int>(i), ++count;
    return count == 1 ? active : -100 - count;
  }
  cr::Transform& car() { return world_.Object("Car").transform(); }
  Vector3 chase() { return world_.Object("Car/Chase").transform().position(); }
  GameWorld world_;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CamerasTest, EachPressActivatesTheNextCameraAndWrapsAfterTheLast) {
  struct Case {
    const char* car;
    std::vector<int> expected;  // at the start, then after each of four presses
  } cases[] = {{"Car", {0, 1, 2, 0, 1}}, {"Solo", {0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    CamerasController& s = switcher(c.car);
    std::vector<int> seen{Active(s)};
    for (int press = 0; press < 4; ++press) {
      s.changeCamera();
      seen.push_back(Active(s));
    }
    EXPECT_EQ(seen, c.expected) << c.car;
  }
}

TEST_F(CamerasTest, TheChaseCameraHoldsItsFirstOffsetBehindTheCarInEveryHeading) {
  auto& cam = *world_.Object("Car/Chase").GetComponent<HoverFollowCam>();
  EXPECT_EQ(cam.player(), &world_.Object("Car"));
  EXPECT_FLOAT_EQ(cam.camHeight(), 3);
  EXPECT_FLOAT_EQ(cam.camDist(), 4);

  // Off and on again (through the other cameras): the offsets stay those of the first activation.
  for (int i = 0; i < 3; ++i) switcher("Car").changeCamera();
  ASSERT_EQ(Active(switcher("Car")), 0);
  for (float heading : {90.f, 180.f, -135.f, 30.f}) {
    car().SetPosition({10, 1, 5});
    car().SetEulerAngles({0, heading, 0});
    world_.Steps(1);
    const Vector3 back = -car().forward();
    ExpectNear(chase(), Vector3(10, 4, 5) + back * 4.f, 1e-3f, "heading " + std::to_string(heading));
    // It looks at the car.
    const Vector3 look = world_.Object("Car/Chase").transform().forward();
    ExpectNear(look, glm::normalize(Vector3(10, 1, 5) - chase()), 1e-3f, "aim");
  }
  EXPECT_FLOAT_EQ(cam.camHeight(), 3);
  EXPECT_FLOAT_EQ(cam.camDist(), 4);
}

TEST_F(CamerasTest, AWallOnTheRayPullsTheCameraInAndAnObstacleBeyondItsReachIsIgnored) {
  cr::GameObject& wall = world_.Object("Wall");
  wall.SetActive(true);
  // The car's own long body (on "Characters") is all around the ray's start and never counts.
  // Ray from (0, 1, 0) toward (0, 3, -4): it meets the wall's face at z = -1.75 after 1.75 / 0.8 m.
  world_.Steps(1);
  ExpectNear(chase(), Vector3(0, 1 + 1.75f * 0.75f, -1.75f), 1e-2f, "on the wall");
  // At z = -3.6 the ray would meet it after 4.5 m, past the 4 m it looks: the camera takes its free place
  // although the wall stands between it and the car.
  wall.transform().SetPosition({0, 3, -3.85f});
  world_.Steps(1);
  ExpectNear(chase(), Vector3(0, 4, -4), 1e-3f, "free");
}

}  // namespace
}  // namespace crtest
