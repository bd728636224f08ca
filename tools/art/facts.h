#pragma once
// The game's facts that the pictures show, read from assets/facts.json (its format: game/state/game_facts.h):
// the circuits' names and landscapes, the racers' names and colours, and the vehicles' looks and prices.
#include <string>
#include <vector>

#include "tools/art/paint.h"

namespace art {

struct CircuitName {
  std::string name;  // in capitals, as the card shows it
  std::string theme;
  int landscape = 0;  // which of the drawn landscapes the theme is
};

// Racer 0 is the player, 1 on the opponents (their cars' colours).
struct Racer {
  std::string name;
  Rgba color;
};

// Vehicle 0 is the free one.
struct Vehicle {
  std::string kind;  // "hover" or "bike"
  std::string look;
  Rgba color;
  Rgba accent;
  int price = 0;
};

struct Facts {
  std::vector<CircuitName> circuits;
  std::vector<Racer> racers;
  std::vector<Vehicle> vehicles;
};

// The themes the cards can draw, in the order of their landscapes.
inline const std::vector<std::string> kThemes = {"beach", "forest", "desert", "snow", "city", "volcano"};

// False with "file: json.path: what is wrong" on a broken file.
bool LoadFacts(const std::string& file, Facts& out, std::string& error);

}  // namespace art
