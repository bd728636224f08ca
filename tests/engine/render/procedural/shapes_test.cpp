#include "engine/render/procedural/shapes.h"

#include <gtest/gtest.h>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/primitives.h"
#include "tests/engine/render/procedural/mesh_checks.h"

namespace crtest {
namespace {

using cr::Vector3;
namespace procedural = cr::procedural;

const procedural::ShapeCatalogue kShapes;

procedural::ShapeParams Defaults(const std::string& shape) {
  procedural::ShapeParams p;
  if (shape == "ribbon") p.points = {{0, 0, 0}, {0, 0, 30}, {20, 2, 50}, {40, 0, 30}, {40, 0, 0}};
  return p;
}

TEST(ProceduralShapes, EveryShapeIsAClosedFiniteMeshFacingOut) {
  // The engine's catalogue holds the primitives; models come from the game.
  EXPECT_EQ(kShapes.Names(), "box, cylinder, cone, wedge, sphere, tube, ribbon, terrain");
  for (const auto& shape : kShapes.shapes()) {
    SCOPED_TRACE(shape.name);
    std::string error;
    cr::Mesh mesh = kShapes.Build(shape.name, Defaults(shape.name), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mesh.name, shape.name);
    EXPECT_EQ(Join(MeshProblems(mesh)), "");
  }
}

TEST(ProceduralShapes, SeedsAndSegmentsStillGiveClosedMeshes) {
  for (const char* name : {"terrain", "sphere", "cylinder", "cone", "tube"})
    for (int variant : {3, 5, 17, 64}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(variant));
      procedural::ShapeParams p;
      p.seed = variant;
      p.segments = std::string(name) == "terrain" ? variant / 2 + 1 : variant;
      std::string error;
      cr::Mesh mesh = kShapes.Build(name, p, error);
      ASSERT_EQ(error, "");
      EXPECT_EQ(Join(MeshProblems(mesh)), "");
    }
}

// Primitives are built to the size asked for, models stretched to it; either way the bounds match.
TEST(ProceduralShapes, SizeSetsTheExtentOnEveryAxisGiven) {
  const Vector3 asked(3, 2, 5);
  for (const auto& shape : kShapes.shapes()) {
    // The terrain's y is how high its hills may rise; a ribbon follows its points.
    if (shape.name == "terrain" || shape.name == "ribbon") continue;
    SCOPED_TRACE(shape.name);
    procedural::ShapeParams p = Defaults(shape.name);
    p.size = asked;
    std::string error;
    cr::Mesh mesh = kShapes.Build(shape.name, p, error);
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
  cr::Mesh box = kShapes.Build("box", p, error);
  EXPECT_EQ(box.BoundsMax() - box.BoundsMin(), Vector3(1, 4, 1));
}

TEST(ProceduralShapes, PrimitivesAreCentredAndTheTerrainStaysLowPoly) {
  for (const char* name : {"box", "cylinder", "cone", "wedge", "sphere", "tube"}) {
    SCOPED_TRACE(name);
    std::string error;
    cr::Mesh m = kShapes.Build(name, {}, error);
    const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    EXPECT_LT(glm::length(centre), 0.02f);
  }
  std::string error;
  EXPECT_LE(kShapes.Build("terrain", {}, error).TriangleCount(), 2500u);
}

// The game's models join the catalogue under their names: sized models are built to the size asked for,
// others stretched to it; a name given again replaces the shape; an unknown name lists what there is.
TEST(ProceduralShapes, TheCatalogueTakesTheModelsAGameAdds) {
  procedural::ShapeCatalogue shapes;
  shapes.AddModel("crate", "a crate", [](const procedural::ShapeParams&) {
    cr::MeshBuilder b;
    b.Append(procedural::Box({2, 1, 4}, {}), cr::PartTransform({0, 0.5f, 0}, {0, 0, 0}));
    return b.Take();
  });
  shapes.AddSized("slab", "a slab", {4, 0.5f, 4},
                  [](const procedural::ShapeParams&, Vector3 size) { return procedural::Box(size, {}); });
  std::string error;
  cr::Mesh crate = shapes.Build("crate", {}, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(crate.name, "crate");
  EXPECT_EQ(crate.BoundsMax() - crate.BoundsMin(), Vector3(2, 1, 4));
  procedural::ShapeParams p;
  p.size = {1, 0, 2};
  crate = shapes.Build("crate", p, error);
  EXPECT_EQ(crate.BoundsMax() - crate.BoundsMin(), Vector3(1, 1, 2));
  EXPECT_NEAR(crate.BoundsMin().y, 0.f, 1e-5f);  // stretched about its pivot on the ground
  EXPECT_EQ(shapes.Build("slab", p, error).BoundsMax(), Vector3(0.5f, 0.25f, 1));

  shapes.AddSized("box", "a grey box", {1, 1, 1},
                  [](const procedural::ShapeParams&, Vector3 size) { return procedural::Box(size * 2.f, {}); });
  EXPECT_EQ(shapes.Build("box", {}, error).BoundsMax(), Vector3(1, 1, 1));
  EXPECT_EQ(shapes.Names(), "box, cylinder, cone, wedge, sphere, tube, ribbon, terrain, crate, slab");

  EXPECT_TRUE(shapes.Build("barrel", {}, error).indices.empty());
  EXPECT_EQ(error, "unknown shape 'barrel' (shapes: " + shapes.Names() + ")");
  EXPECT_FALSE(kShapes.Find("crate"));  // one catalogue's models are its own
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
    cr::Mesh m = kShapes.Build(c.shape, c.params, error);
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
