#pragma once
// The achievements in their numbered order, as their badges show them. The circuits, racers and vehicles on the
// pictures are the game's facts (tools/art/facts.h).
#include <array>
#include <string>

#include "tools/art/paint.h"
#include "tools/art/style.h"

namespace art {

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
