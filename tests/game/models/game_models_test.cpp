#include "game/models/game_models.h"

#include <gtest/gtest.h>

#include "engine/render/procedural/shapes.h"
#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::Vector3;
namespace procedural = cr::procedural;

const char* const kModels[] = {"hover_car",      "hover_wheel", "car_body",   "car_wheel",   "bike_body",
                               "bike_handlebar", "bike_fender", "bike_wheel", "rider",       "pine_tree",
                               "tree",           "rock",        "start_arch", "barrier",     "bridge",
                               "ramp",           "elevator",    "container",  "traffic_cone"};

const procedural::ShapeCatalogue& Shapes() {
  static const procedural::ShapeCatalogue shapes = [] {
    procedural::ShapeCatalogue s;
    RegisterGameModels(s);
    return s;
  }();
  return shapes;
}

TEST(GameModels, EveryModelIsAClosedFiniteMeshFacingOut) {
  for (const char* name : kModels) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Shapes().Find(name));
    std::string error;
    cr::Mesh mesh = Shapes().Build(name, {}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mesh.name, name);
    EXPECT_EQ(Join(MeshProblems(mesh)), "");
  }
  // The engine's primitives stay beside them.
  EXPECT_TRUE(Shapes().Find("box"));
  EXPECT_TRUE(Shapes().Find("ribbon"));
}

TEST(GameModels, SeedsStillGiveClosedMeshes) {
  for (const char* name : {"rock", "pine_tree", "tree"})
    for (int seed : {3, 5, 17, 64}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(seed));
      procedural::ShapeParams p;
      p.seed = seed;
      p.segments = seed;
      std::string error;
      cr::Mesh mesh = Shapes().Build(name, p, error);
      ASSERT_EQ(error, "");
      EXPECT_EQ(Join(MeshProblems(mesh)), "");
    }
}

// Models are stretched to the size asked for (track pieces built to it); either way the bounds match.
TEST(GameModels, SizeSetsTheExtentOnEveryAxisGiven) {
  const Vector3 asked(3, 2, 5);
  for (const char* name : kModels) {
    // The arch's x is the span between its pillars.
    if (std::string(name) == "start_arch") continue;
    SCOPED_TRACE(name);
    procedural::ShapeParams p;
    p.size = asked;
    std::string error;
    cr::Mesh mesh = Shapes().Build(name, p, error);
    ASSERT_EQ(error, "");
    const Vector3 extent = mesh.BoundsMax() - mesh.BoundsMin();
    EXPECT_NEAR(extent.x, asked.x, 0.02f * asked.x);
    EXPECT_NEAR(extent.y, asked.y, 0.02f * asked.y);
    EXPECT_NEAR(extent.z, asked.z, 0.02f * asked.z);
  }
}

TEST(GameModels, ModelsStandOnTheGroundAndWheelsAreCentred) {
  for (const char* name : {"pine_tree", "tree", "rock", "barrier", "bridge", "ramp", "container", "start_arch",
                           "traffic_cone", "elevator"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = Shapes().Build(name, {}, error);
    EXPECT_NEAR(m.BoundsMin().y, 0.f, 1e-4f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.3f);
  }
  // Bodies ride above their pivot on the ground, by about their wheels' height.
  for (const char* name : {"hover_car", "car_body", "bike_body"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = Shapes().Build(name, {}, error);
    EXPECT_GT(m.BoundsMin().y, 0.2f);
    EXPECT_LT(m.BoundsMin().y, 0.45f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.1f);
  }
  for (const char* name : {"hover_wheel", "car_wheel", "bike_wheel"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = Shapes().Build(name, {}, error);
    const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    EXPECT_LT(glm::length(centre), 0.02f);
  }
}

// Wheels turn about their axle: the axle is the thin axis of the wheel.
TEST(GameModels, WheelAxlesLieAlongTheAxesTheirBehavioursSpin) {
  const struct {
    const char* shape;
    int axle;
  } cases[] = {{"hover_wheel", 0}, {"bike_wheel", 0}, {"car_wheel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    std::string error;
    cr::Mesh m = Shapes().Build(c.shape, {}, error);
    const Vector3 extent = m.BoundsMax() - m.BoundsMin();
    for (int axis = 0; axis < 3; ++axis) {
      if (axis == c.axle) continue;
      EXPECT_LT(extent[c.axle], extent[axis] * 0.6f);
    }
  }
}

// A race scene's budget is about 50,000 triangles with five vehicles and a forest of scenery.
TEST(GameModels, VehiclesAndSceneryStayLowPoly) {
  const struct {
    const char* shape;
    size_t most;
  } budgets[] = {{"hover_car", 600},   {"car_body", 600},   {"bike_body", 600}, {"rider", 400},    {"hover_wheel", 200},
                 {"car_wheel", 200},   {"bike_wheel", 200}, {"pine_tree", 150}, {"tree", 200},     {"rock", 100},
                 {"start_arch", 1500}, {"bridge", 600},     {"barrier", 300},   {"container", 500}};
  for (const auto& b : budgets) {
    SCOPED_TRACE(b.shape);
    std::string error;
    cr::Mesh m = Shapes().Build(b.shape, {}, error);
    EXPECT_LE(m.TriangleCount(), b.most);
    EXPECT_GE(m.TriangleCount(), 8u);
  }
}

}  // namespace
}  // namespace crtest
