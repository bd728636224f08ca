#pragma once
// The vehicles' low-poly parts. Each part is its own mesh so that the prefabs can put wheels, the handlebar
// and the fender on objects of their own (the wheel-spin and drive behaviours turn those). Metres; +z forward;
// bodies stand with their pivot on the ground between the wheels.
#include "engine/core/mesh.h"

namespace cr::models {

// Where the parts sit relative to their body's pivot, for the prefabs.
struct HoverCarLayout {
  static constexpr float kWheelRadius = 0.38f, kWheelX = 1.0f, kWheelZ = 1.3f;
};
struct CarLayout {
  static constexpr float kWheelRadius = 0.36f, kWheelX = 0.86f, kWheelZ = 1.3f;
};
struct BikeLayout {
  // Matches the two-wheeled physics prefab (assets/prefabs/Bike.json): wheel radius, axles at z = +-0.72.
  static constexpr float kWheelRadius = 0.33f, kWheelZ = 0.72f;
  static constexpr float kHeadY = 1.1f, kHeadZ = 0.6f;  // the steering head: the handlebar's pivot
  // The drive model puts the fender one radius plus the suspension travel above the ground contact, which is
  // the travel above the axle: 0.2 for the physics prefab.
  static constexpr float kFenderAboveAxle = 0.2f;
};

// The player's hover car: a rounded wedge hull with a bubble canopy, stripes, roundels, lamps, a rear wing,
// thrusters and a glowing underside; four separate wheels.
Mesh HoverCarBody(const Color& paint, const Color& accent);
// A wheel with its axle along x (spun about its own x), a glowing hub.
Mesh HoverWheel(const Color& hub);
// An opponent's car body without wheels: rounded body and cabin with glass, lamps, stripes and a roundel.
// `style` 0-3 (coupe, wedge with a rear wing, muscle car with a scoop, rally hatch with a light bar).
Mesh CarBody(const Color& paint, const Color& accent, int style = 0);
// A car wheel with its axle along z: the opponents' wheel objects stand at Euler (0, -90, 0) and spin about z.
Mesh CarWheel(const Color& rim);
// The four bikes of the garage, each its own machine round the same wheels, steering head and seat.
enum class BikeStyle { Sport, Scrambler, Streetfighter, Tourer };
// A bike's frame, tank, seat, engine, exhaust and bodywork; the rider, wheels, fork and fender are parts of
// their own. Sport: full fairing and screen; scrambler: slim tank, long flat seat, number plates, high pipe;
// streetfighter: naked, big tank, twin round lamps, trellis frame in the accent colour; tourer: big fairing,
// tall screen, panniers, twin pipes.
Mesh BikeBody(const Color& paint, const Color& accent, BikeStyle style = BikeStyle::Sport);
// The fork and handlebar, built around the steering head (its pivot); the fork reaches down to the front axle.
Mesh BikeHandlebar(const Color& paint);
// The front mudguard: an arc over the front wheel, its pivot kFenderAboveAxle above the axle.
Mesh BikeFender(const Color& paint);
// A bike wheel with its axle along x; `knobby` gives it an off-road tread.
Mesh BikeWheel(const Color& rim, bool knobby = false);
// A rider sitting on the bike, pivot at the seat.
Mesh Rider(const Color& suit, const Color& helmet);

}  // namespace cr::models
