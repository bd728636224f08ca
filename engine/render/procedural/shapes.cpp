#include "engine/render/procedural/shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"
#include "engine/render/procedural/ribbon.h"
#include "engine/render/procedural/scenery.h"
#include "engine/render/procedural/terrain.h"
#include "engine/render/procedural/vehicles.h"

namespace cr::procedural {

using namespace palette;

namespace {

constexpr int kMaxSegments = 128;

Vector3 SizeOr(const ShapeParams& p, const Vector3& natural) {
  return {p.size.x > 0 ? p.size.x : natural.x, p.size.y > 0 ? p.size.y : natural.y,
          p.size.z > 0 ? p.size.z : natural.z};
}

int SegmentsOr(const ShapeParams& p, int natural) { return p.segments > 0 ? p.segments : natural; }

// Models are built at their own size, then stretched to the requested one about their pivot.
Mesh Fitted(Mesh mesh, const ShapeParams& p) {
  const Vector3 extent = mesh.BoundsMax() - mesh.BoundsMin();
  Vector3 scale(1);
  for (int axis = 0; axis < 3; ++axis)
    if (p.size[axis] > 0 && extent[axis] > 0) scale[axis] = p.size[axis] / extent[axis];
  if (scale == Vector3(1)) return mesh;
  MeshBuilder b(mesh.name);
  b.Append(mesh, glm::scale(Matrix4(1.f), scale));
  return b.Take();
}

using Build = std::function<Mesh(const ShapeParams&, std::string&)>;

ShapeInfo Primitive(std::string name, std::string description, Vector3 natural,
                    std::function<Mesh(const ShapeParams&, Vector3)> make) {
  return {std::move(name), std::move(description), natural,
          [natural, make](const ShapeParams& p, std::string&) { return make(p, SizeOr(p, natural)); }};
}

ShapeInfo Model(std::string name, std::string description, std::function<Mesh(const ShapeParams&)> make) {
  Mesh sample = make(ShapeParams{});
  const Vector3 natural = sample.BoundsMax() - sample.BoundsMin();
  return {std::move(name), std::move(description), natural,
          [make](const ShapeParams& p, std::string&) { return Fitted(make(p), p); }};
}

std::vector<ShapeInfo> MakeShapes() {
  std::vector<ShapeInfo> s;
  // Primitives.
  s.push_back(Primitive("box", "a box", {1, 1, 1},
                        [](const ShapeParams& p, Vector3 size) { return Box(size, p.color.value_or(kSilver)); }));
  s.push_back(Primitive("cylinder", "a cylinder along y; caps striped with color2", {1, 2, 1},
                        [](const ShapeParams& p, Vector3 size) {
                          const Color c = p.color.value_or(kSilver);
                          return Cylinder(size, SegmentsOr(p, 16), c, c, p.color2.value_or(c));
                        }));
  s.push_back(Primitive("cone", "a cone along y, point up", {1, 2, 1}, [](const ShapeParams& p, Vector3 size) {
    const Color c = p.color.value_or(kOrange);
    return Cylinder(size, SegmentsOr(p, 12), c, c, p.color2.value_or(c), 0.f);
  }));
  s.push_back(Primitive("wedge", "a ramp block rising toward +z", {1, 1, 1},
                        [](const ShapeParams& p, Vector3 size) { return Wedge(size, p.color.value_or(kSilver)); }));
  s.push_back(Primitive("sphere", "a low-poly ellipsoid", {1, 1, 1}, [](const ShapeParams& p, Vector3 size) {
    return Sphere(size, SegmentsOr(p, 12), p.color.value_or(kSilver));
  }));
  s.push_back(Primitive("tube", "a hollow cylinder along z, striped color / color2", {12, 12, 3},
                        [](const ShapeParams& p, Vector3 size) {
                          return TubeRing(size, SegmentsOr(p, 16), p.color.value_or(kBlue), p.color2.value_or(kWhite));
                        }));
  s.push_back({"ribbon",
               "a road strip along `points` (width, bank, closed, thickness); kerbs color / color2",
               {0, 0, 0},
               [](const ShapeParams& p, std::string& error) {
                 RibbonParams params;
                 params.centre = p.points;
                 params.closed = p.closed;
                 params.width = p.width;
                 params.bankDegrees = p.bank;
                 params.thickness = p.thickness;
                 params.kerbWidth = std::min(0.8f, p.width * 0.06f);
                 if (p.color) params.kerb = *p.color;
                 if (p.color2) params.kerbAlt = *p.color2;
                 return Ribbon(params, error);
               }});
  s.push_back({"terrain",
               "hills over size.x by size.z, size.y high, flat within flatRadius; segments cells a side",
               {200, 12, 200},
               [](const ShapeParams& p, std::string& error) {
                 const Vector3 size = SizeOr(p, {200, 12, 200});
                 TerrainParams params;
                 params.size = {size.x, size.z};
                 params.cellsX = params.cellsZ = SegmentsOr(p, 32);
                 const int seed = p.seed;
                 const float flat = p.flatRadius, amplitude = size.y, ramp = std::max(size.x, size.z) * 0.15f;
                 params.height = [seed, flat, amplitude, ramp](float x, float z) {
                   const float d = std::sqrt(x * x + z * z);
                   const float rise = flat > 0 ? Mathf::Clamp01((d - flat) / ramp) : 1.f;
                   return (HillNoise(x, z, seed) * 0.5f + 0.5f) * amplitude * rise * rise * (3 - 2 * rise);
                 };
                 if (p.color) params.low = *p.color;
                 if (p.color2) params.high = *p.color2;
                 return Terrain(params, error);
               }});
  // Vehicles.
  s.push_back(
      Model("hover_car", "the player's hover car body (its four wheels are hover_wheel parts)",
            [](const ShapeParams& p) { return HoverCarBody(p.color.value_or(kRed), p.color2.value_or(kWhite)); }));
  s.push_back(Model("hover_wheel", "a hover car wheel, axle along x, glowing hub",
                    [](const ShapeParams& p) { return HoverWheel(p.color.value_or(kGlow)); }));
  s.push_back(Model("car_body", "an opponent's car body without wheels",
                    [](const ShapeParams& p) { return CarBody(p.color.value_or(kYellow), p.color2.value_or(kInk)); }));
  s.push_back(Model("car_wheel", "an opponent's wheel, axle along z (its object stands at Euler 0, -90, 0)",
                    [](const ShapeParams& p) { return CarWheel(p.color.value_or(kSilver)); }));
  s.push_back(Model("bike_body", "a bike's frame, tank, seat, engine and tail",
                    [](const ShapeParams& p) { return BikeBody(p.color.value_or(kBlue), p.color2.value_or(kWhite)); }));
  s.push_back(Model("bike_handlebar", "a bike's fork and handlebar, pivot at the steering head",
                    [](const ShapeParams& p) { return BikeHandlebar(p.color.value_or(kGraphite)); }));
  s.push_back(Model("bike_fender", "a bike's front mudguard, pivot 0.2 above the front axle",
                    [](const ShapeParams& p) { return BikeFender(p.color.value_or(kBlue)); }));
  s.push_back(Model("bike_wheel", "a bike wheel, axle along x",
                    [](const ShapeParams& p) { return BikeWheel(p.color.value_or(kSilver)); }));
  s.push_back(Model("rider", "a rider sitting on a bike, pivot at the seat",
                    [](const ShapeParams& p) { return Rider(p.color.value_or(kGraphite), p.color2.value_or(kBlue)); }));
  // Scenery.
  s.push_back(Model("pine_tree", "a pine tree (seed varies it)", [](const ShapeParams& p) {
    return PineTree(6.f, p.seed, p.color.value_or(kPine), p.color2.value_or(kBark));
  }));
  s.push_back(Model("tree", "a round leafy tree (seed varies it)", [](const ShapeParams& p) {
    return RoundTree(5.f, p.seed, p.color.value_or(kLeaf), p.color2.value_or(kBark));
  }));
  s.push_back(Model("rock", "a boulder (seed varies it)", [](const ShapeParams& p) {
    return Rock({1.6f, 1.1f, 1.4f}, p.seed, p.color.value_or(kRock));
  }));
  s.push_back(Primitive("start_arch", "the start arch over the road; size.x is the span between the pillars",
                        {14, 6, 1}, [](const ShapeParams& p, Vector3 size) {
                          return StartArch(size, p.color.value_or(kRed), p.color2.value_or(kWhite));
                        }));
  s.push_back(
      Primitive("barrier", "a striped road barrier along x", {6, 1.2f, 0.4f}, [](const ShapeParams& p, Vector3 size) {
        return Barrier(size, p.color.value_or(kRed), p.color2.value_or(kWhite));
      }));
  s.push_back(Primitive("bridge", "a bridge deck along z with railings", {10, 1.8f, 20},
                        [](const ShapeParams& p, Vector3 size) {
                          return Bridge(size, p.color.value_or(kConcrete), p.color2.value_or(kSlate));
                        }));
  s.push_back(
      Primitive("ramp", "a striped ramp rising toward +z", {6, 1.5f, 8}, [](const ShapeParams& p, Vector3 size) {
        return Ramp(size, p.color.value_or(kYellow), p.color2.value_or(kInk));
      }));
  s.push_back(Primitive("elevator", "an elevator platform with a hazard-striped rim", {8, 0.5f, 8},
                        [](const ShapeParams& p, Vector3 size) {
                          return ElevatorPlatform(size, p.color.value_or(kSlate), p.color2.value_or(kYellow));
                        }));
  s.push_back(Primitive("container", "a ribbed shipping container along z", {2.44f, 2.59f, 6.06f},
                        [](const ShapeParams& p, Vector3 size) { return Container(size, p.color.value_or(kOrange)); }));
  s.push_back(Model("traffic_cone", "a traffic cone",
                    [](const ShapeParams& p) { return TrafficCone(0.8f, p.color.value_or(kOrange)); }));
  return s;
}

}  // namespace

const std::vector<ShapeInfo>& Shapes() {
  static const std::vector<ShapeInfo> shapes = MakeShapes();
  return shapes;
}

const ShapeInfo* FindShape(std::string_view name) {
  for (const auto& s : Shapes())
    if (s.name == name) return &s;
  return nullptr;
}

std::string ShapeNames() {
  std::string out;
  for (const auto& s : Shapes()) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

Mesh BuildShape(std::string_view name, const ShapeParams& params, std::string& error) {
  const ShapeInfo* shape = FindShape(name);
  if (!shape) {
    error = "unknown shape '" + std::string(name) + "' (shapes: " + ShapeNames() + ")";
    return Mesh{};
  }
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
  if (!error.empty()) return Mesh{};
  mesh.name = shape->name;
  return mesh;
}

}  // namespace cr::procedural
