#include "game/models/vehicles.h"

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"
#include "game/models/vehicle_parts.h"

namespace cr::models {

using namespace palette;
using namespace procedural;

namespace {

void Put(MeshBuilder& b, const Mesh& part, const Vector3& at, const Vector3& euler = Vec3::zero) {
  b.Append(part, PartTransform(at, euler));
}

constexpr Color kWhiteDecal = Rgb(0xF4F6FA);

// An opponent car's shape: a lower body and a cabin (bottom, windscreen, roof, rear window: the windows are
// glass), each a rounded side profile in (z, y); stripes, lamps and decals find the surface from them.
struct CarShape {
  std::vector<Vector2> body;
  std::vector<Vector2> cabin;
  float cabinInset;
  float hoodFrom, hoodTo;  // z range of the hood stripes
  float roofFrom, roofTo;
  float lampY, tailLampY;
};

CarShape ShapeOf(int style) {
  switch (style % 4) {
    case 1:  // a low wedge: long raked screen, cab forward
      return {{{-2.15f, 0.3f}, {2.05f, 0.3f}, {2.3f, 0.42f}, {2.2f, 0.56f}, {0.3f, 0.86f}, {-1.9f, 0.92f}, {-2.2f, 0.7f}},
              {{-1.1f, 0.86f}, {0.5f, 0.82f}, {-0.25f, 1.18f}, {-0.85f, 1.2f}},
              0.14f, 2.1f, 0.6f, -0.3f, -0.8f, 0.48f, 0.56f};
    case 2:  // a muscle car: long flat hood, boxy, the cabin set back
      return {{{-2.2f, 0.3f}, {2.15f, 0.3f}, {2.24f, 0.5f}, {2.18f, 0.8f}, {0.5f, 0.88f}, {-1.6f, 0.9f}, {-2.22f, 0.8f}},
              {{-1.55f, 0.88f}, {0.35f, 0.87f}, {-0.25f, 1.3f}, {-1.2f, 1.32f}},
              0.18f, 2.05f, 0.6f, -0.3f, -1.15f, 0.66f, 0.62f};
    case 3:  // a rally hatch: short nose, tall cabin, upright tailgate
      return {{{-2.0f, 0.3f}, {1.95f, 0.3f}, {2.12f, 0.5f}, {2.02f, 0.74f}, {0.95f, 0.88f}, {-1.9f, 0.94f}, {-2.02f, 0.7f}},
              {{-1.86f, 0.92f}, {0.85f, 0.88f}, {0.15f, 1.42f}, {-1.78f, 1.45f}},
              0.16f, 1.95f, 1.0f, 0.05f, -1.6f, 0.6f, 0.6f};
    default:  // a coupe
      return {{{-2.12f, 0.3f}, {2.0f, 0.3f}, {2.2f, 0.48f}, {2.12f, 0.68f}, {0.8f, 0.84f}, {-1.85f, 0.9f}, {-2.15f, 0.72f}},
              {{-1.35f, 0.86f}, {0.7f, 0.86f}, {0.0f, 1.3f}, {-1.05f, 1.3f}},
              0.16f, 2.05f, 0.85f, -0.05f, -1.0f, 0.58f, 0.6f};
  }
}

// A stripe along the top of a profile at `x`, from z0 to z1 (on one edge of it).
void TopStripe(MeshBuilder& b, const std::vector<Vector2>& profile, float x, float z0, float z1, float width,
               const Color& color) {
  const ProfileHit a = TopAt(profile, z0), c = TopAt(profile, z1);
  Stripe(b, {x, a.at, z0}, {x, c.at, z1}, a.normal + c.normal, width, color);
}

}  // namespace

Mesh HoverCarBody(const Color& paint, const Color& accent) {
  MeshBuilder b("hover_car");
  // A low wedge hull, rounded at every edge, with a bubble canopy.
  const std::vector<Vector2> hull = {{-2.0f, 0.42f}, {2.1f, 0.42f},  {2.3f, 0.5f},   {2.15f, 0.62f},
                                     {0.9f, 0.8f},   {-1.7f, 0.84f}, {-2.05f, 0.68f}};
  b.Append(BevelPrism(hull, 0.86f, 0.1f, paint, paint));
  Put(b, Sphere({1.02f, 0.66f, 2.0f}, 12, kGlass), {0, 0.86f, -0.3f});
  // White racing stripes over the nose and the tail, a roundel on each flank.
  for (float x : {-0.3f, 0.3f}) {
    TopStripe(b, hull, x, 2.12f, 0.95f, 0.14f, accent);
    TopStripe(b, hull, x, -1.3f, -1.65f, 0.14f, accent);
  }
  for (float side : {-1.f, 1.f}) {
    Roundel(b, {side * 0.86f, 0.62f, 0.2f}, {side, 0, 0}, 0.1f, 12, accent);
    Roundel(b, {side * 0.865f, 0.62f, 0.2f}, {side, 0, 0}, 0.06f, 8, paint);
    Stripe(b, {side * 0.86f, 0.54f, 1.9f}, {side * 0.86f, 0.54f, -1.5f}, {side, 0, 0}, 0.04f, kGraphite);
    // Pods over the hover wheels, glowing underneath.
    for (float z : {-HoverCarLayout::kWheelZ, HoverCarLayout::kWheelZ}) {
      Put(b, BevelBox({0.46f, 0.14f, 1.0f}, 0.05f, paint), {side * HoverCarLayout::kWheelX, 0.86f, z});
      Decal(b, {side * HoverCarLayout::kWheelX, 0.79f, z}, Vec3::down, {0.32f, 0.8f}, kGlow);
      Put(b, Box({0.3f, 0.08f, 0.4f}, kGraphite), {side * 0.86f, 0.72f, z});
    }
    // Lamps: a headlight strip on the nose, tail lamps under the wing.
    const ProfileHit nose = FrontAt(hull, 0.56f), tail = BackAt(hull, 0.6f);
    Decal(b, {side * 0.5f, 0.56f, nose.at}, nose.normal, {0.42f, 0.07f}, kLamp);
    Decal(b, {side * 0.5f, 0.6f, tail.at}, tail.normal, {0.4f, 0.08f}, kTailLamp);
    // Thrusters, glowing inside, and the wing's fins.
    Put(b, Cylinder({0.36f, 0.5f, 0.36f}, 10, kGraphite, kGlow, kCyan), {side * 0.42f, 0.6f, -2.05f}, {90, 0, 0});
    Put(b, BevelBox({0.06f, 0.42f, 0.56f}, 0.02f, paint), {side * 0.95f, 1.06f, -1.82f});
    Put(b, Box({0.08f, 0.34f, 0.18f}, kGraphite), {side * 0.5f, 0.98f, -1.8f});
  }
  Put(b, BevelBox({2.0f, 0.07f, 0.52f}, 0.025f, accent), {0, 1.26f, -1.85f});
  Put(b, Box({1.2f, 0.03f, 3.2f}, kGlow), {0, 0.405f, -0.2f});
  return b.Take();
}

Mesh HoverWheel(const Color& hub) {
  MeshBuilder b("hover_wheel");
  b.Append(RoundWheel(HoverCarLayout::kWheelRadius, 0.32f, kSilver, kGraphite, hub, kGraphite),
           PartTransform(Vec3::zero, {0, 0, 90}));
  return b.Take();
}

Mesh CarBody(const Color& paint, const Color& accent, int style) {
  const CarShape s = ShapeOf(style);
  MeshBuilder b("car_body");
  b.Append(BevelPrism(s.body, 0.92f, 0.09f, paint, paint));
  // The cabin: glass screens and sides in a painted frame, the roof painted.
  b.Append(BevelPrism(s.cabin, 0.8f, 0.06f, paint, kGlass, {paint, kGlass, paint, kGlass}, s.cabinInset));
  // Twin stripes over the hood and the roof.
  for (float x : {-0.2f, 0.2f}) {
    TopStripe(b, s.body, x, s.hoodFrom, s.hoodTo, 0.16f, accent);
    TopStripe(b, s.cabin, x, s.roofFrom, s.roofTo, 0.16f, accent);
  }
  const ProfileHit nose = FrontAt(s.body, s.lampY), tail = BackAt(s.body, s.tailLampY);
  const ProfileHit chin = FrontAt(s.body, 0.4f);
  for (float side : {-1.f, 1.f}) {
    Decal(b, {side * 0.6f, s.lampY, nose.at}, nose.normal, {0.34f, 0.11f}, kLamp);
    Decal(b, {side * 0.58f, s.tailLampY, tail.at}, tail.normal, {0.4f, 0.1f}, kTailLamp);
    // A racing roundel and a dark sill on each side.
    Roundel(b, {side * 0.92f, 0.58f, -0.15f}, {side, 0, 0}, 0.16f, 12, kWhiteDecal);
    Roundel(b, {side * 0.925f, 0.58f, -0.15f}, {side, 0, 0}, 0.09f, 10, accent);
    Stripe(b, {side * 0.92f, 0.43f, 1.75f}, {side * 0.92f, 0.43f, -1.75f}, {side, 0, 0}, 0.06f, kGraphite);
    Put(b, BevelBox({0.1f, 0.08f, 0.12f}, 0.02f, paint), {side * 0.84f, 0.98f, s.cabin[1].x - 0.1f});
  }
  Decal(b, {0, 0.4f, chin.at}, chin.normal, {1.0f, 0.1f}, kGraphite);  // the grille
  switch (style % 4) {
    case 1:  // a tall rear wing on two posts
      Put(b, BevelBox({1.9f, 0.05f, 0.45f}, 0.02f, accent), {0, 1.22f, -1.9f});
      for (float side : {-1.f, 1.f}) Put(b, Box({0.07f, 0.3f, 0.12f}, kGraphite), {side * 0.55f, 1.06f, -1.9f});
      break;
    case 2:  // a hood scoop and twin exhausts
      Put(b, BevelBox({0.5f, 0.12f, 0.7f}, 0.04f, kInk), {0, 0.895f, 1.3f});
      for (float side : {-1.f, 1.f})
        Put(b, Cylinder({0.12f, 0.2f, 0.12f}, 6, kSilver, kGraphite, kGraphite), {side * 0.55f, 0.36f, -2.26f},
            {90, 0, 0});
      break;
    case 3:  // a light bar on the roof and mud flaps
      Put(b, BevelBox({1.1f, 0.1f, 0.14f}, 0.03f, kGraphite), {0, 1.47f, 0.05f});
      for (float x : {-0.39f, -0.13f, 0.13f, 0.39f}) Decal(b, {x, 1.47f, 0.12f}, Vec3::forward, {0.18f, 0.07f}, kLamp);
      for (float side : {-1.f, 1.f}) Put(b, Box({0.3f, 0.2f, 0.03f}, kInk), {side * 0.78f, 0.3f, -1.72f});
      break;
    default:  // a lip spoiler
      Put(b, BevelBox({1.7f, 0.06f, 0.34f}, 0.02f, accent), {0, 1.05f, -1.85f});
      for (float side : {-1.f, 1.f}) Put(b, Box({0.07f, 0.16f, 0.1f}, kGraphite), {side * 0.6f, 0.96f, -1.85f});
      break;
  }
  return b.Take();
}

Mesh CarWheel(const Color& rim) {
  MeshBuilder b("car_wheel");
  b.Append(RoundWheel(CarLayout::kWheelRadius, 0.28f, rim, kGraphite, kGraphite, kGraphite),
           PartTransform(Vec3::zero, {90, 0, 0}));
  return b.Take();
}

}  // namespace cr::models
