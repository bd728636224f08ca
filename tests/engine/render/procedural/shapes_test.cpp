#include "engine/render/procedural/shapes.h"

#include <gtest/gtest.h>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/primitives.h"
#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::Vector3;
namespace procedural = cr::procedural;

procedural::ShapeParams Defaults(const std::string& shape) {
  procedural::ShapeParams p;
  if (shape == "ribbon") p.points = {{0, 0, 0}, {0, 0, 30}, {20, 2, 50}, {40, 0, 30}, {40, 0, 0}};
  return p;
}

TEST(ProceduralShapes, EveryShapeIsAClosedFiniteMeshFacingOut) {
  ASSERT_GE(procedural::Shapes().size(), 26u);
  for (const auto& shape : procedural::Shapes()) {
    SCOPED_TRACE(shape.name);
    std::string error;
    cr::Mesh mesh = procedural::BuildShape(shape.name, Defaults(shape.name), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mesh.name, shape.name);
    EXPECT_EQ(Join(MeshProblems(mesh)), "");
  }
}

TEST(ProceduralShapes, SeedsAndSegmentsStillGiveClosedMeshes) {
  for (const char* name : {"rock", "pine_tree", "tree", "terrain", "sphere", "cylinder", "cone", "tube"})
    for (int variant : {3, 5, 17, 64}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(variant));
      procedural::ShapeParams p;
      p.seed = variant;
      p.segments = std::string(name) == "terrain" ? variant / 2 + 1 : variant;
      std::string error;
      cr::Mesh mesh = procedural::BuildShape(name, p, error);
      ASSERT_EQ(error, "");
      EXPECT_EQ(Join(MeshProblems(mesh)), "");
    }
}

// Primitives are built to the size asked for, models stretched to it; either way the bounds match.
TEST(ProceduralShapes, SizeSetsTheExtentOnEveryAxisGiven) {
  const Vector3 asked(3, 2, 5);
  for (const auto& shape : procedural::Shapes()) {
    // The arch's x is the span between its pillars; the terrain's y is how high its hills may rise; a ribbon
    // follows its points.
    if (shape.name == "start_arch" || shape.name == "terrain" || shape.name == "ribbon") continue;
    SCOPED_TRACE(shape.name);
    procedural::ShapeParams p = Defaults(shape.name);
    p.size = asked;
    std::string error;
    cr::Mesh mesh = procedural::BuildShape(shape.name, p, error);
    ASSERT_EQ(error, "");
    const Vector3 extent = mesh.BoundsMax() - mesh.BoundsMin();
    EXPECT_NEAR(extent.x, asked.x, 0.02f * asked.x);
    EXPECT_NEAR(extent.y, asked.y, 0.02f * asked.y);
    EXPECT_NEAR(extent.z, asked.z, 0.02f * asked.z);
  }
  // A zero axis keeps the shape's own size there.
  procedural::ShapeParams p;
  p.size = {0, 4, 0};
  std::string error;
  cr::Mesh box = procedural::BuildShape("box", p, error);
  EXPECT_EQ(box.BoundsMax() - box.BoundsMin(), Vector3(1, 4, 1));
}

TEST(ProceduralShapes, ModelsStandOnTheGroundAndPrimitivesAreCentred) {
  for (const char* name : {"pine_tree", "tree", "rock", "barrier", "bridge", "ramp", "container", "start_arch",
                           "traffic_cone", "elevator"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = procedural::BuildShape(name, {}, error);
    EXPECT_NEAR(m.BoundsMin().y, 0.f, 1e-4f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.3f);
  }
  // Bodies ride above their pivot on the ground, by about their wheels' height.
  for (const char* name : {"hover_car", "car_body", "bike_body"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = procedural::BuildShape(name, {}, error);
    EXPECT_GT(m.BoundsMin().y, 0.2f);
    EXPECT_LT(m.BoundsMin().y, 0.45f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.1f);
  }
  for (const char* name :
       {"box", "cylinder", "cone", "wedge", "sphere", "tube", "hover_wheel", "car_wheel", "bike_wheel"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = procedural::BuildShape(name, {}, error);
    const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    EXPECT_LT(glm::length(centre), 0.02f);
  }
}

// Wheels turn about their axle: the axle is the thin axis of the wheel.
TEST(ProceduralShapes, WheelAxlesLieAlongTheAxesTheirBehavioursSpin) {
  const struct {
    const char* shape;
    int axle;
  } cases[] = {{"hover_wheel", 0}, {"bike_wheel", 0}, {"car_wheel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    std::string error;
    cr::Mesh m = procedural::BuildShape(c.shape, {}, error);
    const Vector3 extent = m.BoundsMax() - m.BoundsMin();
    for (int axis = 0; axis < 3; ++axis) {
      if (axis == c.axle) continue;
      EXPECT_LT(extent[c.axle], extent[axis] * 0.6f);
    }
  }
}

// A race scene's budget is about 50,000 triangles with five vehicles and a forest of scenery.
TEST(ProceduralShapes, VehiclesAndSceneryStayLowPoly) {
  const struct {
    const char* shape;
    size_t most;
  } budgets[] = {{"hover_car", 600},   {"car_body", 600},  {"bike_body", 600},   {"rider", 400},
                 {"hover_wheel", 200}, {"car_wheel", 200}, {"bike_wheel", 200},  {"pine_tree", 150},
                 {"tree", 200},        {"rock", 100},      {"start_arch", 1500}, {"bridge", 600},
                 {"barrier", 300},     {"container", 500}, {"terrain", 2500}};
  for (const auto& b : budgets) {
    SCOPED_TRACE(b.shape);
    std::string error;
    cr::Mesh m = procedural::BuildShape(b.shape, {}, error);
    EXPECT_LE(m.TriangleCount(), b.most);
    EXPECT_GE(m.TriangleCount(), 8u);
  }
}

TEST(ProceduralShapes, ParametersAShapeCannotUseAreRefusedWithAReason) {
  auto with = [](auto change) {
    procedural::ShapeParams p;
    change(p);
    return p;
  };
  const struct {
    const char* shape;
    procedural::ShapeParams params;
    const char* error;
  } cases[] = {
      {"boxx", {}, "unknown shape 'boxx' (shapes: box, cylinder,"},
      {"box", with([](auto& p) {
         p.size = {1, -1, 1};
       }),
       "size must be 0 (the shape's own) or above on every axis"},
      {"box", with([](auto& p) {
         p.size = {1, NAN, 1};
       }),
       "size must be 0"},
      {"sphere", with([](auto& p) { p.segments = 1000; }), "segments must be 0 (the shape's own) to 128"},
      {"sphere", with([](auto& p) { p.segments = -2; }), "segments must be 0"},
      {"ribbon", {}, "a ribbon needs at least 2 points"},
      {"ribbon", with([](auto& p) {
         p.points = {{0, 0, 0}, {0, 0, 5}}, p.closed = true;
       }),
       "a closed ribbon needs at least 3 points"},
      {"ribbon", with([](auto& p) {
         p.points = {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}};
       }),
       "ribbon points 1 and 2 are the same"},
      {"ribbon", with([](auto& p) {
         p.points = {{0, 0, 0}, {0, 0, 5}}, p.width = 0;
       }),
       "ribbon width must be above 0"},
      {"ribbon", with([](auto& p) {
         p.points = {{0, 0, 0}, {0, 0, 5}}, p.thickness = -1;
       }),
       "ribbon thickness must not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    cr::Mesh m = procedural::BuildShape(c.shape, c.params, error);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(m.indices.empty());
  }
}

TEST(MeshBuilder, FacesPointTheWayTheyAreToldWhateverTheCornerOrder) {
  cr::MeshBuilder b;
  const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  b.Face(square, {}, cr::Vec3::up);
  b.Face({square.rbegin(), square.rend()}, {}, cr::Vec3::up);
  b.Face(square, {}, cr::Vec3::down);
  const cr::Mesh& m = b.mesh();
  ASSERT_EQ(m.TriangleCount(), 6u);
  for (size_t t = 0; t < 6; ++t) {
    const Vector3 n = cr::FrontFaceNormal(m.positions[m.indices[t * 3]], m.positions[m.indices[t * 3 + 1]],
                                          m.positions[m.indices[t * 3 + 2]]);
    EXPECT_EQ(n, t < 4 ? cr::Vec3::up : cr::Vec3::down) << t;
  }
}

// Counter-clockwise seen from outside, in a left-handed frame: looking at the -z face of a box from in front
// of it (x to the right, y up), its corners run counter-clockwise.
TEST(MeshBuilder, FrontFacesRunCounterClockwiseSeenFromOutside) {
  const Vector3 a(-1, -1, 0), b(1, -1, 0), c(1, 1, 0);  // counter-clockwise for a viewer at -z looking along +z
  EXPECT_EQ(cr::FrontFaceNormal(a, b, c), cr::Vec3::back);
}

TEST(MeshBuilder, AMirroringTransformKeepsFacesPointingOut) {
  cr::MeshBuilder b;
  b.Append(procedural::Box({1, 2, 3}, {}), cr::PartTransform({5, 0, 0}, {0, 30, 0}, {-1, 1, 1}));
  const cr::Mesh m = b.Take();
  EXPECT_EQ(Join(MeshProblems(m)), "");
  EXPECT_NEAR(SignedVolume(m), 6.0, 1e-3);
}

}  // namespace
}  // namespace crtest
