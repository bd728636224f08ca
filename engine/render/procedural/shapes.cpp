/*
 * Holds the named shapes and turns a name plus ShapeParams into a mesh. The constructor fills the
 * list with the built-in shapes; AddSized and AddModel wrap simpler functions in the common build
 * signature and hand them to Add. Build looks the name up, checks size and segments, runs the
 * shape's function and names the result after the shape. Sized shapes receive their final
 * dimensions, while models are built first and scaled afterwards by Fitted.
 */
#include "engine/render/procedural/shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"
#include "engine/render/procedural/ribbon.h"
#include "engine/render/procedural/terrain.h"

namespace cr::procedural {

using namespace palette;

namespace {

// Upper limit on segments; Build enforces it before a shape's function runs.
constexpr int kMaxSegments = 128;

// Models are built at their own size, then stretched to the requested one about their pivot.
Mesh Fitted(Mesh mesh, const ShapeParams& p) {
  const Vector3 extent = mesh.BoundsMax() - mesh.BoundsMin();
  Vector3 scale(1);
  // An axis keeps scale 1 when no size is asked for or the model is flat there, which avoids
  // dividing by zero. A model 2 high with size.y 3 is scaled by 1.5 in y.
  for (int axis = 0; axis < 3; ++axis)
    if (p.size[axis] > 0 && extent[axis] > 0) scale[axis] = p.size[axis] / extent[axis];
  if (scale == Vector3(1)) return mesh;
  MeshBuilder b(mesh.name);
  b.Append(mesh, glm::scale(Matrix4(1.f), scale));
  return b.Take();
}

}  // namespace

Vector3 SizeOr(const ShapeParams& p, const Vector3& natural) {
  return {p.size.x > 0 ? p.size.x : natural.x, p.size.y > 0 ? p.size.y : natural.y,
          p.size.z > 0 ? p.size.z : natural.z};
}

int SegmentsOr(const ShapeParams& p, int natural) { return p.segments > 0 ? p.segments : natural; }

ShapeCatalogue::ShapeCatalogue() {
  AddSized("box", "a box", {1, 1, 1},
           [](const ShapeParams& p, Vector3 size) { return Box(size, p.color.value_or(kSilver)); });
  AddSized("cylinder", "a cylinder along y; caps striped with color2", {1, 2, 1},
           [](const ShapeParams& p, Vector3 size) {
             const Color c = p.color.value_or(kSilver);
             return Cylinder(size, SegmentsOr(p, 16), c, c, p.color2.value_or(c));
           });
  AddSized("cone", "a cone along y, point up", {1, 2, 1}, [](const ShapeParams& p, Vector3 size) {
    const Color c = p.color.value_or(kOrange);
    return Cylinder(size, SegmentsOr(p, 12), c, c, p.color2.value_or(c), 0.f);
  });
  AddSized("wedge", "a ramp block rising toward +z", {1, 1, 1},
           [](const ShapeParams& p, Vector3 size) { return Wedge(size, p.color.value_or(kSilver)); });
  AddSized("sphere", "a low-poly ellipsoid", {1, 1, 1}, [](const ShapeParams& p, Vector3 size) {
    return Sphere(size, SegmentsOr(p, 12), p.color.value_or(kSilver));
  });
  AddSized("tube", "a hollow cylinder along z, striped color / color2", {12, 12, 3},
           [](const ShapeParams& p, Vector3 size) {
             return Tube(size, std::min(size.x, size.y) * 0.07f, SegmentsOr(p, 16), p.color.value_or(kBlue),
                         p.color2.value_or(kWhite));
           });
  Add({"ribbon", "a road strip along `points` (width, bank, closed, thickness); kerbs color / color2",
       [](const ShapeParams& p, std::string& error) {
         RibbonParams params;
         params.centre = p.points;
         params.closed = p.closed;
         params.width = p.width;
         params.bankDegrees = p.bank;
         params.thickness = p.thickness;
         // 6% of the width, at most 0.8: a road 10 wide gets kerbs of 0.6.
         params.kerbWidth = std::min(0.8f, p.width * 0.06f);
         // The two colours go to the kerbs alone; road surface, centre line and sides keep the
         // defaults of RibbonParams.
         if (p.color) params.kerb = *p.color;
         if (p.color2) params.kerbAlt = *p.color2;
         return Ribbon(params, error);
       }});
  Add({"terrain", "hills over size.x by size.z, size.y high, flat within flatRadius; segments cells a side",
       [](const ShapeParams& p, std::string& error) {
         const Vector3 size = SizeOr(p, {200, 12, 200});
         TerrainParams params;
         params.size = {size.x, size.z};
         params.cellsX = params.cellsZ = SegmentsOr(p, 32);
         const int seed = p.seed;
         const float flat = p.flatRadius, amplitude = size.y, ramp = std::max(size.x, size.z) * 0.15f;
         params.height = [seed, flat, amplitude, ramp](float x, float z) {
           const float d = std::sqrt(x * x + z * z);
           // With flatRadius 20 and sides of 200, ramp is 30, so at a distance of 35 rise is 0.5.
           // The cubic below eases it, giving half the height there and no crease at either end of
           // the ramp. A flatRadius of 0 lets the hills cover the centre as well.
           const float rise = flat > 0 ? Mathf::Clamp01((d - flat) / ramp) : 1.f;
           // The noise is mapped from -1..1 to 0..1, so the ground stays between 0 and size.y.
           return (HillNoise(x, z, seed) * 0.5f + 0.5f) * amplitude * rise * rise * (3 - 2 * rise);
         };
         if (p.color) params.low = *p.color;
         if (p.color2) params.high = *p.color2;
         return Terrain(params, error);
       }});
}

void ShapeCatalogue::Add(ShapeInfo shape) {
  // Replacing in place keeps the shape's position in Names(). Appending can move the vector's
  // storage, so a pointer from Find must not be kept across Add.
  for (auto& s : shapes_)
    if (s.name == shape.name) return void(s = std::move(shape));
  shapes_.push_back(std::move(shape));
}

void ShapeCatalogue::AddSized(std::string name, std::string description, Vector3 natural,
                              std::function<Mesh(const ShapeParams&, Vector3)> make) {
  // make has no way to report an error, so a sized shape relies on Build's checks of size and
  // segments.
  Add({std::move(name), std::move(description),
       [natural, make = std::move(make)](const ShapeParams& p, std::string&) { return make(p, SizeOr(p, natural)); }});
}

void ShapeCatalogue::AddModel(std::string name, std::string description, std::function<Mesh(const ShapeParams&)> make) {
  Add({std::move(name), std::move(description),
       [make = std::move(make)](const ShapeParams& p, std::string&) { return Fitted(make(p), p); }});
}

const ShapeInfo* ShapeCatalogue::Find(std::string_view name) const {
  for (const auto& s : shapes_)
    if (s.name == name) return &s;
  return nullptr;
}

std::string ShapeCatalogue::Names() const {
  std::string out;
  for (const auto& s : shapes_) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

Mesh ShapeCatalogue::Build(std::string_view name, const ShapeParams& params, std::string& error) const {
  const ShapeInfo* shape = Find(name);
  if (!shape) {
    error = "unknown shape '" + std::string(name) + "' (shapes: " + Names() + ")";
    return Mesh{};
  }
  // The negated comparison also rejects NaN, and isfinite rejects infinity.
  for (int axis = 0; axis < 3; ++axis)
    if (!(params.size[axis] >= 0) || !std::isfinite(params.size[axis])) {
      error = "size must be 0 (the shape's own) or above on every axis";
      return Mesh{};
    }
  if (params.segments < 0 || params.segments > kMaxSegments) {
    error = "segments must be 0 (the shape's own) to " + std::to_string(kMaxSegments);
    return Mesh{};
  }
  Mesh mesh = shape->build(params, error);
  // error must be empty on entry, since nothing here clears it: a message left from an earlier
  // call would discard a good mesh.
  if (!error.empty()) return Mesh{};
  mesh.name = shape->name;
  return mesh;
}

}  // namespace cr::procedural
