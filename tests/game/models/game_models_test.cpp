/*
 * Builds the game's vehicles, wheels and scenery by name from one shared shape catalogue and
 * measures the meshes that come back, with no scene or runtime around them. The checks cover
 * surface faults, bounds against an asked size, position about the pivot, the thin axis of wheels,
 * triangle counts and differences between vehicle bodies. Most loops run over hand-written name
 * tables, so a newly registered model is covered only once its name is added to the tables that
 * concern it.
 */
#include "game/models/game_models.h"

#include <gtest/gtest.h>

#include "engine/render/procedural/shapes.h"
#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::Vector3;
namespace procedural = cr::procedural;

// The closed-mesh and size tests walk this list, not the catalogue itself: a model that is
// registered but absent here passes through both unseen, and a name listed but not registered
// fails.
const char* const kModels[] = {"hover_car",      "hover_wheel",    "car_body",           "car_wheel",
                               "bike_body",      "bike_scrambler", "bike_streetfighter", "bike_tourer",
                               "bike_handlebar", "bike_fender",    "bike_wheel",         "bike_wheel_knobby",
                               "rider",          "pine_tree",      "tree",               "rock",
                               "start_arch",     "barrier",        "bridge",             "ramp",
                               "elevator",       "container",      "traffic_cone",       "grandstand",
                               "flag",           "billboard",      "chevron",            "tyre_stack",
                               "bush",           "palm_tree",      "cactus",             "snow_pine",
                               "cabin",          "tower",          "lamp_post"};
// Bodies whose lowest point must hang above the pivot. They are kept apart from the models that
// must touch y = 0, because one model cannot meet both rules.
const char* const kBodies[] = {"hover_car", "car_body", "bike_body", "bike_scrambler", "bike_streetfighter",
                               "bike_tourer"};

// The static is filled by the lambda on the first call, so registration runs once per process
// whichever test comes first. It is const because the tests share it.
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
    // Looked up before building, so an unregistered name fails here and not as a build error. An
    // ASSERT leaves the whole test, so the models after a failing one are not reached.
    ASSERT_TRUE(Shapes().Find(name));
    std::string error;
    cr::Mesh mesh = Shapes().Build(name, {}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mesh.name, name);
    // The problems are joined into one string and compared with the empty one, so a failure prints
    // what is wrong with the mesh.
    EXPECT_EQ(Join(MeshProblems(mesh)), "");
  }
  // The engine's primitives stay beside them.
  EXPECT_TRUE(Shapes().Find("box"));
  EXPECT_TRUE(Shapes().Find("ribbon"));
}

TEST(GameModels, SeedsStillGiveClosedMeshes) {
  for (const char* name : {"rock", "pine_tree", "tree", "car_body"})
    for (int seed : {3, 5, 17, 64}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(seed));
      procedural::ShapeParams p;
      p.seed = seed;
      // The seed value also serves as the segment count, so the pairs run from 3 and 3 up to 64
      // and 64. Mixed pairs, such as seed 3 with 64 segments, are not built.
      p.segments = seed;
      std::string error;
      cr::Mesh mesh = Shapes().Build(name, p, error);
      ASSERT_EQ(error, "");
      EXPECT_EQ(Join(MeshProblems(mesh)), "");
    }
}

// Models are stretched to the size asked for (track pieces built to it); either way the bounds match.
TEST(GameModels, SizeSetsTheExtentOnEveryAxisGiven) {
  // Three different lengths, so a model that swaps two axes fails. The tolerance is 2% of each:
  // 0.06 on x, 0.04 on y and 0.1 on z.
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
    // The base must meet the ground to within 0.0001, while the middle in x may be up to 0.3 off
    // the pivot.
    EXPECT_NEAR(m.BoundsMin().y, 0.f, 1e-4f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.3f);
  }
  // Bodies ride above their pivot on the ground, by about their wheels' height.
  for (const char* name : kBodies) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = Shapes().Build(name, {}, error);
    EXPECT_GT(m.BoundsMin().y, 0.2f);
    EXPECT_LT(m.BoundsMin().y, 0.45f);
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) * 0.5f, 0.f, 0.1f);
  }
  for (const char* name : {"hover_wheel", "car_wheel", "bike_wheel", "bike_wheel_knobby"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = Shapes().Build(name, {}, error);
    // The midpoint of the bounds must lie within 0.02 of the pivot over all three axes together; a
    // wheel turned about an offset pivot would wobble.
    const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    EXPECT_LT(glm::length(centre), 0.02f);
  }
}

// Wheels turn about their axle: the axle is the thin axis of the wheel.
TEST(GameModels, WheelAxlesLieAlongTheAxesTheirBehavioursSpin) {
  const struct {
    const char* shape;
    // Index of the axis the wheel turns about: 0 is x, 2 is z. The car wheel lies differently from
    // the other two.
    int axle;
  } cases[] = {{"hover_wheel", 0}, {"bike_wheel", 0}, {"car_wheel", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    std::string error;
    cr::Mesh m = Shapes().Build(c.shape, {}, error);
    const Vector3 extent = m.BoundsMax() - m.BoundsMin();
    for (int axis = 0; axis < 3; ++axis) {
      if (axis == c.axle) continue;
      // The width must be under 0.6 of both other extents: a wheel 0.7 across has to be narrower
      // than 0.42.
      EXPECT_LT(extent[c.axle], extent[axis] * 0.6f);
    }
  }
}

// A race scene's budget is about 50,000 triangles with five vehicles and a forest of scenery; the vehicles
// are seen close, so they get rounded edges, wheels, lamps and decals, and the scenery stays coarse.
TEST(GameModels, VehiclesAndSceneryStayLowPoly) {
  // The limits are inclusive and apply to the default parameters. Models missing from this table,
  // such as the ramp and the elevator, have no limit.
  const struct {
    const char* shape;
    size_t most;
  } budgets[] = {{"hover_car", 1000},  {"car_body", 700},    {"bike_body", 900},   {"bike_scrambler", 900},
                 {"bike_streetfighter", 900},                {"bike_tourer", 900}, {"rider", 400},
                 {"hover_wheel", 300}, {"car_wheel", 300},   {"bike_wheel", 300},  {"pine_tree", 150},
                 {"tree", 200},        {"rock", 100},        {"start_arch", 2000}, {"bridge", 600},
                 {"barrier", 300},     {"container", 500},   {"grandstand", 800},  {"flag", 120},
                 {"billboard", 200},   {"chevron", 150},     {"tyre_stack", 250},  {"bush", 150},
                 {"palm_tree", 250},   {"cactus", 200},      {"snow_pine", 200},   {"cabin", 150},
                 {"tower", 300},       {"lamp_post", 100}};
  for (const auto& b : budgets) {
    SCOPED_TRACE(b.shape);
    std::string error;
    cr::Mesh m = Shapes().Build(b.shape, {}, error);
    EXPECT_LE(m.TriangleCount(), b.most);
    // An empty mesh would pass the upper limit, so a floor of 8 triangles is needed as well.
    EXPECT_GE(m.TriangleCount(), 8u);
  }
}

// The garage's bikes and the opponents' cars are each their own shape, not one model in other colours: no
// two have the same outline (bounds) and the same number of triangles.
TEST(GameModels, EveryVehicleHasABodyOfItsOwn) {
  struct Body {
    std::string name;
    cr::Mesh mesh;
  };
  std::vector<Body> bodies;
  std::string error;
  for (const char* name : {"bike_body", "bike_scrambler", "bike_streetfighter", "bike_tourer"})
    bodies.push_back({name, Shapes().Build(name, {}, error)});
  for (int style = 0; style < 4; ++style) {
    procedural::ShapeParams p;
    // The seed selects the car's body, so seeds 0 to 3 must give four cars that differ from each
    // other and from the bikes.
    p.seed = style;
    bodies.push_back({"car_body " + std::to_string(style), Shapes().Build("car_body", p, error)});
  }
  ASSERT_EQ(error, "");
  // Starting j after i compares each pair once and no body with itself: eight bodies make 28
  // pairs.
  for (size_t i = 0; i < bodies.size(); ++i)
    for (size_t j = i + 1; j < bodies.size(); ++j) {
      const cr::Mesh &a = bodies[i].mesh, &b = bodies[j].mesh;
      // Sums how far apart the two upper and the two lower corners of the bounds are. A body only
      // 0.03 taller than another scores 0.03, below the 0.05 limit, so that pair must differ in
      // triangle count.
      const float outline = glm::length(a.BoundsMax() - b.BoundsMax()) + glm::length(a.BoundsMin() - b.BoundsMin());
      EXPECT_TRUE(outline > 0.05f || a.TriangleCount() != b.TriangleCount()) << bodies[i].name << " and " << bodies[j].name;
    }
}

}  // namespace
}  // namespace crtest
