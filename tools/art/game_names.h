#pragma once
// The names and colours that the pictures put on screen. They are the game's data: the circuits of the race
// scene, the five racers of the standings, the garage's five vehicles with their prices (the amounts the
// garage charges), and the achievements in their numbered order.
#include <array>
#include <string>

#include "tools/art/paint.h"
#include "tools/art/style.h"

namespace art {

struct CircuitName {
  const char* name;
  const char* theme;  // what the card's landscape shows
};
inline const std::array<CircuitName, 6> kCircuits = {{
    {"SUNSET BAY", "beach"},
    {"PINE VALLEY", "forest"},
    {"RED CANYON", "desert"},
    {"FROST PEAK", "snow"},
    {"NEON CITY", "city"},
    {"LAVA RING", "volcano"},
}};

// Racer 0 is the player, 1 to 4 the opponents (their cars' colours).
struct Racer {
  const char* name;
  Rgba color;
};
inline const std::array<Racer, 5> kRacers = {{
    {"YOU", style::kRed},
    {"BLAZE", style::kYellow},
    {"NOVA", style::kCyan},
    {"VIPER", style::kLime},
    {"TURBO", style::kPink},
}};

// Vehicle 0 is the hover car, 1 to 4 the bikes.
// The colours match the 3D models' prefabs (assets/prefabs/VehicleHoverCar.json, VehicleBike1-4.json).
struct Vehicle {
  const char* kind;  // "hover" or "bike"
  const char* look;
  Rgba color;
  Rgba accent;
  int price;  // 0: never locked
};
inline const std::array<Vehicle, 5> kVehicles = {{
    {"hover", "red hover car", style::kRed, style::kWhite, 0},
    {"bike", "blue bike", style::kBlue, style::kWhite, 1500},
    {"bike", "orange bike", style::kOrange, style::kInk, 2500},
    {"bike", "purple and yellow bike", style::kPurple, style::kYellow, 3500},
    {"bike", "black and gold bike", Hex(0x2B2F3A), style::kGold, 4500},
}};

struct Achievement {
  const char* title;
  const char* line;  // how it is earned
  Rgba color;
};
inline const std::array<Achievement, 8> kAchievements = {{
    {"FIRST WIN", "Win a race", style::kGold},
    {"NEW RIDE", "Buy a vehicle", style::kBlue},
    {"TEN WINS", "Win 10 races", style::kOrange},
    {"CHAMPION", "Win a tournament", style::kPurple},
    {"MAXED OUT", "Max a vehicle", style::kGreen},
    {"RICH RACER", "Own 50000 coins", style::kLime},
    {"COLLECTOR", "Unlock every vehicle", style::kCyan},
    {"LEGEND", "Max out everything", style::kPink},
}};

}  // namespace art
