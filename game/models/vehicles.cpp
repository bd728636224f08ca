#include "game/models/vehicles.h"

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"

namespace cr::models {

using namespace palette;
using namespace procedural;

namespace {

void Put(MeshBuilder& b, const Mesh& part, const Vector3& at, const Vector3& euler = Vec3::zero) {
  b.Append(part, PartTransform(at, euler));
}

// A block from a bottom rectangle (half width, y, z range) to a top rectangle.
Mesh Taper(float bottomHalfX, float bottomY, float bottomZ0, float bottomZ1, float topHalfX, float topY, float topZ0,
           float topZ1, const Color& color) {
  return Block({Vector3{-bottomHalfX, bottomY, bottomZ0},
                {bottomHalfX, bottomY, bottomZ0},
                {bottomHalfX, bottomY, bottomZ1},
                {-bottomHalfX, bottomY, bottomZ1},
                {-topHalfX, topY, topZ0},
                {topHalfX, topY, topZ0},
                {topHalfX, topY, topZ1},
                {-topHalfX, topY, topZ1}},
               color);
}

// Tyre, two-coloured rim (so the spin shows) and hub, with the axle along y; callers turn it.
Mesh WheelAlongY(float radius, float width, const Color& rim, const Color& hub) {
  MeshBuilder b("wheel");
  b.Append(Cylinder({radius * 2, width, radius * 2}, 14, kTyre, kTyre, kGraphite));
  b.Append(Cylinder({radius * 1.25f, width * 1.08f, radius * 1.25f}, 10, rim, rim, kWhite));
  b.Append(Cylinder({radius * 0.36f, width * 1.16f, radius * 0.36f}, 6, hub, hub, hub));
  return b.Take();
}

}  // namespace

Mesh HoverCarBody(const Color& paint, const Color& accent) {
  MeshBuilder b("hover_car");
  b.Append(Block({Vector3{-0.8f, 0.42f, -2.0f},
                  {0.8f, 0.42f, -2.0f},
                  {0.8f, 0.42f, 1.4f},
                  {-0.8f, 0.42f, 1.4f},
                  {-0.74f, 0.8f, -1.9f},
                  {0.74f, 0.8f, -1.9f},
                  {0.74f, 0.8f, 1.1f},
                  {-0.74f, 0.8f, 1.1f}},
                 paint));
  b.Append(Block({Vector3{-0.8f, 0.42f, 1.4f},
                  {0.8f, 0.42f, 1.4f},
                  {0.7f, 0.45f, 2.2f},
                  {-0.7f, 0.45f, 2.2f},
                  {-0.74f, 0.8f, 1.1f},
                  {0.74f, 0.8f, 1.1f},
                  {0.62f, 0.56f, 2.15f},
                  {-0.62f, 0.56f, 2.15f}},
                 paint));
  b.Append(Taper(0.6f, 0.79f, -0.9f, 0.7f, 0.44f, 1.2f, -0.6f, 0.2f, kGlass));
  Put(b, Box({0.36f, 0.03f, 3.0f}, accent), {0, 0.8f, -0.3f});
  Put(b, Box({0.3f, 0.03f, 0.9f}, accent), {0, 0.69f, 1.65f}, {-13, 0, 0});
  for (float side : {-1.f, 1.f}) {
    for (float z : {-HoverCarLayout::kWheelZ, HoverCarLayout::kWheelZ}) {
      Put(b, Box({0.44f, 0.1f, 1.0f}, paint), {side * HoverCarLayout::kWheelX, 0.86f, z});
      Put(b, Box({0.3f, 0.08f, 0.4f}, kGraphite), {side * 0.86f, 0.72f, z});
    }
    Put(b, Box({0.08f, 0.42f, 0.2f}, kGraphite), {side * 0.5f, 1.0f, -1.8f});
    Put(b, Cylinder({0.36f, 0.6f, 0.36f}, 8, kGraphite, kGlow, kCyan), {side * 0.42f, 0.62f, -2.1f}, {90, 0, 0});
    Put(b, Box({0.3f, 0.06f, 0.05f}, kLamp), {side * 0.45f, 0.52f, 2.18f});
  }
  Put(b, Box({2.0f, 0.08f, 0.5f}, accent), {0, 1.24f, -1.85f});
  Put(b, Box({1.2f, 0.03f, 3.2f}, kGlow), {0, 0.405f, -0.2f});
  return b.Take();
}

Mesh HoverWheel(const Color& hub) {
  MeshBuilder b("hover_wheel");
  b.Append(WheelAlongY(HoverCarLayout::kWheelRadius, 0.32f, kSilver, hub), PartTransform(Vec3::zero, {0, 0, 90}));
  return b.Take();
}

Mesh CarBody(const Color& paint, const Color& accent) {
  MeshBuilder b("car_body");
  Put(b, Box({1.8f, 0.46f, 3.9f}, paint), {0, 0.55f, 0});
  b.Append(Block({Vector3{-0.9f, 0.32f, 1.95f},
                  {0.9f, 0.32f, 1.95f},
                  {0.86f, 0.4f, 2.15f},
                  {-0.86f, 0.4f, 2.15f},
                  {-0.9f, 0.78f, 1.8f},
                  {0.9f, 0.78f, 1.8f},
                  {0.86f, 0.62f, 2.12f},
                  {-0.86f, 0.62f, 2.12f}},
                 paint));
  b.Append(Taper(0.82f, 0.77f, -1.0f, 0.7f, 0.66f, 1.22f, -0.75f, 0.25f, kGlass));
  Put(b, Box({1.34f, 0.06f, 1.02f}, paint), {0, 1.25f, -0.25f});
  Put(b, Box({0.34f, 0.02f, 1.4f}, accent), {0, 0.785f, 1.15f});
  Put(b, Box({0.34f, 0.02f, 1.0f}, accent), {0, 1.285f, -0.25f});
  Put(b, Box({1.7f, 0.06f, 0.36f}, accent), {0, 1.05f, -1.78f});
  for (float side : {-1.f, 1.f}) {
    Put(b, Box({0.08f, 0.26f, 0.12f}, kGraphite), {side * 0.6f, 0.9f, -1.75f});
    Put(b, Box({0.34f, 0.1f, 0.04f}, kLamp), {side * 0.55f, 0.58f, 2.14f});
    Put(b, Box({0.34f, 0.1f, 0.04f}, kTailLamp), {side * 0.6f, 0.66f, -1.97f});
    Put(b, Box({0.04f, 0.08f, 3.0f}, accent), {side * 0.905f, 0.6f, 0});
  }
  Put(b, Box({1.84f, 0.18f, 0.16f}, kGraphite), {0, 0.36f, 2.12f});
  Put(b, Box({1.84f, 0.18f, 0.16f}, kGraphite), {0, 0.36f, -2.0f});
  return b.Take();
}

Mesh CarWheel(const Color& rim) {
  MeshBuilder b("car_wheel");
  b.Append(WheelAlongY(CarLayout::kWheelRadius, 0.28f, rim, kGraphite), PartTransform(Vec3::zero, {90, 0, 0}));
  return b.Take();
}

Mesh BikeBody(const Color& paint, const Color& accent) {
  MeshBuilder b("bike_body");
  Put(b, Box({0.34f, 0.34f, 0.46f}, kGraphite), {0, 0.46f, 0.02f});
  Put(b, Box({0.3f, 0.16f, 0.3f}, kSilver), {0, 0.7f, 0.1f});
  b.Append(Beam({0, 0.6f, -0.3f}, {0, BikeLayout::kHeadY - 0.05f, BikeLayout::kHeadZ - 0.04f}, 0.1f, kSlate));
  b.Append(Taper(0.2f, 0.5f, -0.1f, 0.5f, 0.18f, 0.8f, -0.05f, 0.55f, paint));
  b.Append(Taper(0.17f, 0.8f, -0.1f, 0.45f, 0.13f, 1.0f, -0.05f, 0.35f, paint));
  Put(b, Box({0.28f, 0.08f, 0.5f}, kGraphite), {0, 0.88f, -0.35f});
  b.Append(Block({Vector3{-0.15f, 0.8f, -0.6f},
                  {0.15f, 0.8f, -0.6f},
                  {0.08f, 0.86f, -0.98f},
                  {-0.08f, 0.86f, -0.98f},
                  {-0.11f, 0.95f, -0.6f},
                  {0.11f, 0.95f, -0.6f},
                  {0.05f, 1.0f, -0.98f},
                  {-0.05f, 1.0f, -0.98f}},
                 paint));
  b.Append(Taper(0.2f, 0.76f, 0.45f, 0.82f, 0.14f, 1.2f, 0.52f, 0.74f, paint));
  b.Append(Taper(0.12f, 1.18f, 0.58f, 0.72f, 0.09f, 1.32f, 0.54f, 0.6f, kGlass));
  Put(b, Box({0.14f, 0.08f, 0.04f}, kLamp), {0, 0.98f, 0.83f});
  Put(b, Box({0.12f, 0.05f, 0.03f}, kTailLamp), {0, 0.9f, -0.99f});
  for (float side : {-1.f, 1.f}) {
    b.Append(Beam({side * 0.1f, 0.42f, -0.1f}, {side * 0.1f, BikeLayout::kWheelRadius, -BikeLayout::kWheelZ}, 0.06f,
                  kGraphite));
    Put(b, Box({0.02f, 0.06f, 0.6f}, accent), {side * 0.205f, 0.68f, 0.2f});
    Put(b, Box({0.12f, 0.03f, 0.05f}, kGraphite), {side * 0.22f, 0.42f, -0.12f});
  }
  Put(b, Cylinder({0.12f, 0.62f, 0.12f}, 8, kSilver, kGraphite, kGraphite), {0.2f, 0.44f, -0.52f}, {80, 0, 0});
  return b.Take();
}

Mesh BikeHandlebar(const Color& paint) {
  MeshBuilder b("bike_handlebar");
  const float drop = BikeLayout::kHeadY - BikeLayout::kWheelRadius;  // the axle stands one radius high
  const float reach = BikeLayout::kWheelZ - BikeLayout::kHeadZ;
  for (float side : {-1.f, 1.f}) {
    b.Append(Beam({side * 0.08f, 0.02f, 0}, {side * 0.08f, -drop, reach}, 0.05f, kSilver));
    b.Append(Beam({side * 0.3f, 0.1f, -0.08f}, {side * 0.38f, 0.1f, -0.1f}, 0.06f, kTyre));
  }
  Put(b, Box({0.24f, 0.06f, 0.1f}, paint), {0, 0.02f, 0});
  b.Append(Beam({-0.3f, 0.1f, -0.08f}, {0.3f, 0.1f, -0.08f}, 0.035f, kGraphite));
  b.Append(Beam({0, 0.02f, 0}, {0, 0.1f, -0.06f}, 0.05f, kGraphite));
  return b.Take();
}

Mesh BikeFender(const Color& paint) {
  MeshBuilder b("bike_fender");
  const Vector3 axle(0, -BikeLayout::kFenderAboveAxle, 0);
  const float inner = BikeLayout::kWheelRadius + 0.05f, outer = inner + 0.03f, half = 0.08f;
  constexpr int kSteps = 6;
  for (int i = 0; i < kSteps; ++i) {
    // From ahead of the wheel, over its top, to behind the fork.
    const float a0 = (20.f + 120.f * i / kSteps) * Mathf::Deg2Rad,
                a1 = (20.f + 120.f * (i + 1) / kSteps) * Mathf::Deg2Rad;
    auto at = [&](float a, float r, float x) { return axle + Vector3(x, std::sin(a) * r, std::cos(a) * r); };
    b.Append(Block({at(a0, inner, -half), at(a0, inner, half), at(a1, inner, half), at(a1, inner, -half),
                    at(a0, outer, -half), at(a0, outer, half), at(a1, outer, half), at(a1, outer, -half)},
                   paint));
  }
  return b.Take();
}

Mesh BikeWheel(const Color& rim) {
  MeshBuilder b("bike_wheel");
  b.Append(WheelAlongY(BikeLayout::kWheelRadius, 0.14f, rim, kGraphite), PartTransform(Vec3::zero, {0, 0, 90}));
  return b.Take();
}

Mesh Rider(const Color& suit, const Color& helmet) {
  MeshBuilder b("rider");
  Put(b, Box({0.34f, 0.16f, 0.3f}, suit), {0, 0.08f, 0});
  b.Append(Taper(0.17f, 0.12f, -0.12f, 0.12f, 0.2f, 0.5f, 0.16f, 0.42f, suit));
  Put(b, Sphere({0.3f, 0.3f, 0.32f}, 8, helmet), {0, 0.64f, 0.42f});
  Put(b, Box({0.22f, 0.08f, 0.06f}, kGlass), {0, 0.64f, 0.57f});
  for (float side : {-1.f, 1.f}) {
    b.Append(Beam({side * 0.19f, 0.44f, 0.32f}, {side * 0.36f, 0.28f, 0.82f}, 0.1f, suit));
    b.Append(Beam({side * 0.13f, 0.06f, 0.02f}, {side * 0.22f, -0.14f, 0.44f}, 0.14f, kGraphite));
    b.Append(Beam({side * 0.22f, -0.14f, 0.44f}, {side * 0.2f, -0.46f, 0.24f}, 0.12f, kGraphite));
  }
  return b.Take();
}

}  // namespace cr::models
