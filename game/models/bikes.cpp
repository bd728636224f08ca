// The bikes and their rider. Every bike shares the physics prefab's layout (wheels, steering head, seat) and
// keeps clear of the front wheel's sweep, so the fork can turn; the bodywork makes each its own machine.
#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/palette.h"
#include "engine/render/procedural/primitives.h"
#include "game/models/vehicle_parts.h"
#include "game/models/vehicles.h"

namespace cr::models {

using namespace palette;
using namespace procedural;

namespace {

// The euler angles are in degrees; left out, the part keeps its own axes.
void Put(MeshBuilder& b, const Mesh& part, const Vector3& at, const Vector3& euler = Vec3::zero) {
  b.Append(part, PartTransform(at, euler));
}

using Profile = std::vector<Vector2>;

// What every bike has: the engine, the spine to the steering head, the swingarm and the foot pegs.
void Common(MeshBuilder& b, const Color& frame) {
  // In body coordinates the ground is y 0, the middle between the two axles is z 0, and +z is
  // forward.
  Put(b, BevelBox({0.32f, 0.34f, 0.46f}, 0.05f, kGraphite), {0, 0.47f, 0.02f});
  Put(b, BevelBox({0.3f, 0.14f, 0.28f}, 0.03f, kSilver), {0, 0.7f, 0.12f});
  // The spine ends 0.05 below and 0.04 behind the steering head, where the separate handlebar mesh
  // has its pivot.
  b.Append(Beam({0, 0.62f, -0.3f}, {0, BikeLayout::kHeadY - 0.05f, BikeLayout::kHeadZ - 0.04f}, 0.1f, frame));
  for (float side : {-1.f, 1.f}) {
    // The far end of each arm is the rear axle: one wheel radius above the ground, at z =
    // -kWheelZ.
    b.Append(Beam({side * 0.1f, 0.42f, -0.1f}, {side * 0.1f, BikeLayout::kWheelRadius, -BikeLayout::kWheelZ}, 0.06f,
                  kGraphite));
    Put(b, Box({0.12f, 0.03f, 0.05f}, kGraphite), {side * 0.22f, 0.42f, -0.12f});
  }
}

// A side profile's lamp: a decal on its front (or back) at height y.
void FrontLamp(MeshBuilder& b, const Profile& p, float y, float x, const Vector2& size, const Color& color) {
  // The lamp's z and tilt come from the outline itself, so it follows the bodywork when the
  // profile changes. The height y has to lie within the profile.
  const ProfileHit h = FrontAt(p, y);
  Decal(b, {x, y, h.at}, h.normal, size, color);
}
void BackLamp(MeshBuilder& b, const Profile& p, float y, const Vector2& size) {
  const ProfileHit h = BackAt(p, y);
  Decal(b, {0, y, h.at}, h.normal, size, kTailLamp);
}

// A round lamp in a dark pot, looking forward.
void PotLamp(MeshBuilder& b, const Vector3& at, float radius) {
  // The quarter turn about x lays the cylinder's axis along z. A diameter of 2.2 radii leaves a
  // dark rim of a tenth of the radius round the lens.
  Put(b, Cylinder({radius * 2.2f, 0.1f, radius * 2.2f}, 10, kGraphite, kGraphite, kGraphite), at, {90, 0, 0});
  // Half of the pot's 0.1 length brings the lens to its front face.
  Roundel(b, at + Vector3(0, 0, 0.05f), Vec3::forward, radius, 10, kLamp);
}

// A number roundel on each flank at x = +-halfWidth.
void Numbers(MeshBuilder& b, float halfWidth, const Vector3& at, float radius, const Color& disc, const Color& mark) {
  for (float side : {-1.f, 1.f}) {
    Roundel(b, {side * halfWidth, at.y, at.z}, {side, 0, 0}, radius, 10, disc);
    // The mark stands 0.004 outside the disc; in one plane the two would flicker against each
    // other.
    Roundel(b, {side * (halfWidth + 0.004f), at.y, at.z}, {side, 0, 0}, radius * 0.5f, 8, mark);
  }
}

// The profiles are side outlines in (z, y) pairs, and the number after each in BevelPrism is its
// half-width in x. Decals on a flank repeat that half-width as their own x, so the two have to be
// changed together.
void Sport(MeshBuilder& b, const Color& paint, const Color& accent) {
  Common(b, kSlate);
  const Profile nose = {{0.3f, 0.62f}, {0.8f, 0.8f}, {0.87f, 1.0f}, {0.62f, 1.16f}, {0.1f, 1.0f}};
  const Profile belly = {{-0.15f, 0.36f}, {0.32f, 0.34f}, {0.4f, 0.62f}, {0.05f, 0.8f}, {-0.12f, 0.7f}};
  const Profile tank = {{-0.35f, 0.84f}, {0.15f, 0.88f}, {0.28f, 1.06f}, {0.0f, 1.12f}, {-0.3f, 1.0f}};
  const Profile tail = {{-1.02f, 0.93f}, {-0.62f, 0.84f}, {-0.38f, 0.86f}, {-0.5f, 0.98f}, {-0.95f, 1.06f}};
  b.Append(BevelPrism(belly, 0.2f, 0.05f, paint, paint));
  b.Append(BevelPrism(nose, 0.22f, 0.05f, paint, paint, {}, 0.08f));
  b.Append(BevelPrism(tank, 0.17f, 0.05f, paint, paint, {}, 0.04f));
  b.Append(BevelPrism(tail, 0.15f, 0.04f, paint, paint, {}, 0.05f));
  b.Append(BevelPrism({{0.55f, 1.12f}, {0.7f, 1.1f}, {0.5f, 1.32f}, {0.42f, 1.3f}}, 0.15f, 0.015f, kGlass, kGlass, {},
                      0.04f));
  // The cushion tops out at 0.885 + 0.035 = 0.92, as on the other three styles. Keep these equal,
  // because the styles share one seat position.
  Put(b, BevelBox({0.26f, 0.07f, 0.42f}, 0.03f, kGraphite), {0, 0.885f, -0.45f});
  // The front edge of the nose runs from (0.8, 0.8) to (0.87, 1.0), so at height 0.9 the lamps sit
  // at z 0.835.
  for (float x : {-0.07f, 0.07f}) FrontLamp(b, nose, 0.9f, x, {0.1f, 0.07f}, kLamp);
  BackLamp(b, tail, 0.98f, {0.16f, 0.05f});
  // White flashes down the fairing and the number on the belly.
  for (float side : {-1.f, 1.f}) {
    // The x of 0.2 is the belly's half-width and the 0.15 below is the tail's. A smaller x would
    // bury the stripe, a larger one would let it float.
    Stripe(b, {side * 0.2f, 0.45f, -0.08f}, {side * 0.2f, 0.62f, 0.3f}, {side, 0, 0}, 0.04f, accent);
    Stripe(b, {side * 0.15f, 0.94f, -0.9f}, {side * 0.15f, 0.9f, -0.6f}, {side, 0, 0}, 0.03f, accent);
  }
  // The disc takes the accent and the mark the paint, so the number shows on a painted belly as
  // long as the two colours differ.
  Numbers(b, 0.2f, {0, 0.55f, 0.12f}, 0.085f, accent, paint);
  Put(b, Cylinder({0.12f, 0.5f, 0.12f}, 8, kSilver, kGraphite, kGraphite), {0.14f, 0.62f, -0.62f}, {65, 0, 0});
}

void Scrambler(MeshBuilder& b, const Color& paint, const Color& accent) {
  Common(b, kSilver);
  const Profile tank = {{-0.25f, 0.84f}, {0.25f, 0.88f}, {0.42f, 1.04f}, {0.12f, 1.12f}, {-0.2f, 1.0f}};
  const Profile plate = {{-0.78f, 0.7f}, {-0.35f, 0.68f}, {-0.35f, 0.86f}, {-0.8f, 0.92f}};
  const Profile fender = {{-1.12f, 1.0f}, {-0.62f, 0.86f}, {-0.58f, 0.92f}, {-1.1f, 1.06f}};
  b.Append(BevelPrism(tank, 0.15f, 0.04f, paint, paint, {}, 0.03f));
  b.Append(BevelPrism(plate, 0.17f, 0.02f, accent, accent));
  b.Append(BevelPrism(fender, 0.1f, 0.02f, paint, paint));
  Put(b, BevelBox({0.22f, 0.07f, 0.8f}, 0.03f, kGraphite), {0, 0.885f, -0.42f});
  // Radiator shrouds either side of the tank, striped white; the number on the side plates.
  for (float side : {-1.f, 1.f}) {
    // A shroud 0.04 thick centred on x 0.17 has its outer face at 0.19, which is where its stripe
    // goes.
    Put(b, BevelBox({0.04f, 0.2f, 0.26f}, 0.015f, paint), {side * 0.17f, 0.86f, 0.22f});
    Stripe(b, {side * 0.19f, 0.8f, 0.12f}, {side * 0.19f, 0.92f, 0.32f}, {side, 0, 0}, 0.04f, accent);
    Put(b, Box({0.03f, 0.22f, 0.2f}, kGraphite), {side * 0.12f, 0.62f, 0.3f});
  }
  // The colours swap roles here: the side plates are already in the accent, so an accent disc
  // would vanish on them. The x of 0.17 is the plate's half-width.
  Numbers(b, 0.17f, {0, 0.79f, -0.57f}, 0.075f, paint, kInk);
  PotLamp(b, {0, 0.95f, 0.72f}, 0.06f);
  BackLamp(b, fender, 1.03f, {0.1f, 0.03f});
  // The high pipe up the right side to a silencer under the tail.
  b.Append(Beam({0.12f, 0.5f, 0.2f}, {0.16f, 0.84f, -0.45f}, 0.06f, kSilver));
  // Half of its 0.42 length reaches forward from z -0.65 to about -0.44, so it takes over where
  // the pipe's beam ends at -0.45.
  Put(b, Cylinder({0.11f, 0.42f, 0.11f}, 8, kSilver, kGraphite, kGraphite), {0.17f, 0.88f, -0.65f}, {80, 0, 0});
}

void Streetfighter(MeshBuilder& b, const Color& paint, const Color& accent) {
  // The spine gets the accent instead of a fixed metal tone, so it matches the trellis beams added
  // next.
  Common(b, accent);
  // The trellis frame in the accent colour.
  for (float side : {-1.f, 1.f}) {
    // The first two beams share their foot at z -0.22 and the third starts where the second ends,
    // so the joints meet without gaps.
    b.Append(Beam({side * 0.14f, 0.55f, -0.22f}, {side * 0.1f, 1.0f, 0.5f}, 0.04f, accent));
    b.Append(Beam({side * 0.14f, 0.55f, -0.22f}, {side * 0.14f, 0.84f, 0.2f}, 0.04f, accent));
    b.Append(Beam({side * 0.14f, 0.84f, 0.2f}, {side * 0.1f, 0.6f, 0.45f}, 0.04f, accent));
  }
  const Profile tank = {{-0.32f, 0.84f}, {0.22f, 0.88f}, {0.42f, 1.1f}, {0.15f, 1.2f}, {-0.28f, 1.08f}};
  const Profile tail = {{-0.9f, 0.95f}, {-0.55f, 0.86f}, {-0.35f, 0.88f}, {-0.45f, 0.98f}, {-0.85f, 1.04f}};
  const Profile pan = {{-0.2f, 0.3f}, {0.3f, 0.3f}, {0.38f, 0.42f}, {-0.25f, 0.44f}};
  b.Append(BevelPrism(tank, 0.2f, 0.06f, paint, paint));
  b.Append(BevelPrism(tail, 0.13f, 0.04f, paint, paint, {}, 0.04f));
  b.Append(BevelPrism(pan, 0.17f, 0.03f, accent, accent));
  Put(b, BevelBox({0.26f, 0.07f, 0.4f}, 0.03f, kGraphite), {0, 0.885f, -0.42f});
  // Lightning down each side of the tank.
  const Vector2 bolt[] = {{-0.2f, 0.94f}, {-0.04f, 1.05f}, {0.08f, 0.96f}, {0.26f, 1.08f}};
  // Four points make three strokes, hence i stops at 2 and bolt[i + 1] stays in range. The points
  // are (z, y): the first stroke runs from z -0.2, y 0.94 to z -0.04, y 1.05.
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 3; ++i)
      Stripe(b, {side * 0.2f, bolt[i].y, bolt[i].x}, {side * 0.2f, bolt[i + 1].y, bolt[i + 1].x}, {side, 0, 0}, 0.035f,
             accent);
  // Centres 0.15 apart and pots 2.2 * 0.055 = 0.121 wide leave a gap of 0.029 between the lamps.
  for (float x : {-0.075f, 0.075f}) PotLamp(b, {x, 0.98f, 0.74f}, 0.055f);
  BackLamp(b, tail, 0.97f, {0.12f, 0.04f});
  Put(b, Cylinder({0.13f, 0.3f, 0.13f}, 8, kSilver, kGraphite, kGraphite), {0.1f, 0.33f, -0.32f}, {90, 0, 0});
}

void Tourer(MeshBuilder& b, const Color& paint, const Color& accent) {
  Common(b, kGraphite);
  const Profile nose = {{0.2f, 0.6f}, {0.82f, 0.8f}, {0.9f, 1.04f}, {0.66f, 1.22f}, {0.05f, 1.04f}};
  const Profile belly = {{-0.15f, 0.36f}, {0.32f, 0.34f}, {0.4f, 0.62f}, {0.05f, 0.82f}, {-0.12f, 0.72f}};
  const Profile tank = {{-0.35f, 0.84f}, {0.15f, 0.88f}, {0.28f, 1.06f}, {0.0f, 1.12f}, {-0.3f, 1.0f}};
  const Profile tail = {{-1.02f, 0.9f}, {-0.6f, 0.86f}, {-0.45f, 0.9f}, {-0.55f, 1.02f}, {-0.98f, 1.06f}};
  b.Append(BevelPrism(belly, 0.22f, 0.05f, paint, paint));
  b.Append(BevelPrism(nose, 0.3f, 0.06f, paint, paint, {}, 0.1f));
  b.Append(BevelPrism(tank, 0.18f, 0.05f, paint, paint, {}, 0.04f));
  b.Append(BevelPrism(tail, 0.17f, 0.04f, paint, paint, {}, 0.04f));
  b.Append(BevelPrism({{0.6f, 1.18f}, {0.74f, 1.16f}, {0.56f, 1.48f}, {0.46f, 1.46f}}, 0.2f, 0.015f, kGlass, kGlass, {},
                      0.05f));
  // The cushion is thicker but set lower, so 0.88 + 0.04 gives the common seat height of 0.92
  // again.
  Put(b, BevelBox({0.3f, 0.08f, 0.55f}, 0.03f, kGraphite), {0, 0.88f, -0.45f});
  // Panniers with a gold line, twin pipes under them.
  for (float side : {-1.f, 1.f}) {
    // A case 0.2 wide round x 0.3 has its outer face at 0.4, where the gold line goes. Its bottom
    // is at 0.7 - 0.16 = 0.54, which leaves room for the pipe centred at 0.42.
    Put(b, BevelBox({0.2f, 0.32f, 0.52f}, 0.05f, paint), {side * 0.3f, 0.7f, -0.62f});
    Stripe(b, {side * 0.4f, 0.76f, -0.42f}, {side * 0.4f, 0.76f, -0.82f}, {side, 0, 0}, 0.04f, accent);
    Put(b, Cylinder({0.11f, 0.55f, 0.11f}, 8, kSilver, kGraphite, kGraphite), {side * 0.2f, 0.42f, -0.7f},
        {85, 0, 0});
    Stripe(b, {side * 0.22f, 0.5f, -0.05f}, {side * 0.22f, 0.7f, 0.3f}, {side, 0, 0}, 0.035f, accent);
  }
  Numbers(b, 0.22f, {0, 0.52f, 0.12f}, 0.08f, accent, paint);
  for (float x : {-0.1f, 0.1f}) FrontLamp(b, nose, 0.92f, x, {0.14f, 0.07f}, kLamp);
  BackLamp(b, tail, 0.97f, {0.26f, 0.05f});
}

}  // namespace

// Builds the fixed part of a bike: wheels, fork and front mudguard are separate meshes, so they
// can move against it. The mesh is named "bike_body" whatever the style, and a caller that needs
// to tell styles apart has to rename it.
Mesh BikeBody(const Color& paint, const Color& accent, BikeStyle style) {
  MeshBuilder b("bike_body");
  // There is no default case, so a style added to the enum without a case here would come out with
  // no parts.
  switch (style) {
    case BikeStyle::Scrambler:
      Scrambler(b, paint, accent);
      break;
    case BikeStyle::Streetfighter:
      Streetfighter(b, paint, accent);
      break;
    case BikeStyle::Tourer:
      Tourer(b, paint, accent);
      break;
    case BikeStyle::Sport:
      Sport(b, paint, accent);
      break;
  }
  return b.Take();
}

// The origin is the steering head, so turning this mesh about its own pivot swings the bars and
// fork together.
Mesh BikeHandlebar(const Color& paint) {
  MeshBuilder b("bike_handlebar");
  const float drop = BikeLayout::kHeadY - BikeLayout::kWheelRadius;  // the axle stands one radius high
  // Together, drop and reach lead from the steering head down and forward to the front axle, so
  // the fork legs still end at the wheel when BikeLayout changes.
  const float reach = BikeLayout::kWheelZ - BikeLayout::kHeadZ;
  for (float side : {-1.f, 1.f}) {
    b.Append(Beam({side * 0.08f, 0.02f, 0}, {side * 0.08f, -drop, reach}, 0.05f, kSilver));
    // The grips carry on from the ends of the bar at x = +-0.3 out to 0.38.
    b.Append(Beam({side * 0.3f, 0.1f, -0.08f}, {side * 0.38f, 0.1f, -0.1f}, 0.06f, kTyre));
    Put(b, Box({0.04f, 0.05f, 0.07f}, kGraphite), {side * 0.2f, 0.14f, 0.02f});  // mirrors' stalks' feet
  }
  Put(b, BevelBox({0.24f, 0.06f, 0.1f}, 0.02f, paint), {0, 0.02f, 0});
  b.Append(Beam({-0.3f, 0.1f, -0.08f}, {0.3f, 0.1f, -0.08f}, 0.035f, kGraphite));
  b.Append(Beam({0, 0.02f, 0}, {0, 0.1f, -0.06f}, 0.05f, kGraphite));
  return b.Take();
}

// Bends the mudguard round the wheel as an arc of six blocks. The arc is centred on the axle,
// which lies kFenderAboveAxle below this mesh's own origin.
Mesh BikeFender(const Color& paint) {
  MeshBuilder b("bike_fender");
  const Vector3 axle(0, -BikeLayout::kFenderAboveAxle, 0);
  // The guard clears the tyre by 0.05, is 0.03 thick and 0.16 wide.
  const float inner = BikeLayout::kWheelRadius + 0.05f, outer = inner + 0.03f, half = 0.08f;
  constexpr int kSteps = 6;
  // Each block spans 20 degrees: the first goes from 20 to 40, the last from 120 to 140.
  for (int i = 0; i < kSteps; ++i) {
    // From ahead of the wheel, over its top, to behind the fork.
    const float a0 = (20.f + 120.f * i / kSteps) * Mathf::Deg2Rad,
                a1 = (20.f + 120.f * (i + 1) / kSteps) * Mathf::Deg2Rad;
    // The angle counts from +z (forward) up toward +y, so 90 degrees is straight above the axle.
    auto at = [&](float a, float r, float x) { return axle + Vector3(x, std::sin(a) * r, std::cos(a) * r); };
    // Four inner corners come first, then the four outer ones in the same order. One block's a1 is
    // the next block's a0, so the arc has no gaps.
    b.Append(Block({at(a0, inner, -half), at(a0, inner, half), at(a1, inner, half), at(a1, inner, -half),
                    at(a0, outer, -half), at(a0, outer, half), at(a1, outer, half), at(a1, outer, -half)},
                   paint));
  }
  return b.Take();
}

Mesh BikeWheel(const Color& rim, bool knobby) {
  MeshBuilder b("bike_wheel");
  // The quarter turn about z brings the wheel's axle onto x. The knobby flag changes just the last
  // colour passed, not the size.
  b.Append(RoundWheel(BikeLayout::kWheelRadius, 0.14f, rim, kGraphite, kGraphite, knobby ? kSlate : kTyre),
           PartTransform(Vec3::zero, {0, 0, 90}));
  return b.Take();
}

// The origin is the point where the rider sits, so the legs reach into negative y while torso and
// head rise above it.
Mesh Rider(const Color& suit, const Color& helmet) {
  MeshBuilder b("rider");
  Put(b, BevelBox({0.34f, 0.16f, 0.3f}, 0.04f, suit), {0, 0.08f, 0});
  b.Append(BevelPrism({{-0.12f, 0.12f}, {0.12f, 0.12f}, {0.42f, 0.5f}, {0.16f, 0.52f}}, 0.19f, 0.05f, suit, suit, {},
                      0.02f));
  Put(b, Sphere({0.3f, 0.3f, 0.32f}, 10, helmet), {0, 0.64f, 0.42f});
  // The visor spans z 0.54 to 0.6, so it pokes out of the helmet, whose front is at 0.42 + 0.16 =
  // 0.58.
  Put(b, Box({0.22f, 0.08f, 0.06f}, kGlass), {0, 0.64f, 0.57f});
  Put(b, Box({0.05f, 0.02f, 0.3f}, kWhite), {0, 0.795f, 0.4f});  // the helmet's stripe
  for (float side : {-1.f, 1.f}) {
    b.Append(Beam({side * 0.19f, 0.44f, 0.32f}, {side * 0.36f, 0.28f, 0.82f}, 0.1f, suit));
    // The thigh ends at the point where the shin below starts, so move both when the knee moves.
    b.Append(Beam({side * 0.13f, 0.06f, 0.02f}, {side * 0.22f, -0.14f, 0.44f}, 0.14f, kGraphite));
    b.Append(Beam({side * 0.22f, -0.14f, 0.44f}, {side * 0.2f, -0.46f, 0.24f}, 0.12f, kGraphite));
  }
  return b.Take();
}

}  // namespace cr::models
