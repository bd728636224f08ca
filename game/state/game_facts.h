#pragma once
// The game's facts, one table for the game, the art tool and the track tool (assets/facts.json): the circuits
// of the race scene in their order, the garage's vehicles with their prices, the racers of the standings
// (0 is the player) and the sounds the build generates. The program reads it once at start, before any
// scene; a behaviour reads it through Facts().
//
//   {"circuits": [{"name": "Sunset Bay", "theme": "beach", "scene": "Circuit0", "road": "circuits/circuit0.json"}],
//    "vehicles": [{"name": "SKIMMER", "kind": "hover", "price": 0, "look": "red hover car", "color": "#E8453C",
//                  "accent": "#FFFFFF", "model": "VehicleHoverCar"}],
//    "racers": [{"name": "YOU", "color": "#E8453C"}],
//    "sounds": [{"name": "engine_loop", "vehicle": true}]}
//
// Every field is required except a sound's "vehicle" (false: no vehicle prefab names it). Names are not empty
// and not repeated within their list; "kind" is "hover" or "bike"; a price is a whole number of coins from 0,
// and only vehicle 0 is free (it is never locked); colours are "#RRGGBB".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CircuitFacts {
  std::string name;   // "Sunset Bay"; the carousel's card shows it in capitals
  std::string theme;  // the landscape: beach, forest, desert, snow, city or volcano
  std::string scene;  // its root object in the race scene, "Circuit0"
  std::string road;   // its road data, "circuits/circuit0.json"
};

struct VehicleFacts {
  std::string name;  // the garage's name for it, "SKIMMER"
  std::string kind;  // "hover" or "bike"
  int32_t price = 0;
  std::string look;    // what its picture shows, "red hover car"
  std::string color;   // body and accent, "#RRGGBB"
  std::string accent;  //
  std::string model;   // its 3D model's prefab, "VehicleHoverCar"
};

struct RacerFacts {
  std::string name;   // "YOU", "BLAZE", ...
  std::string color;  // of the racer's card and car, "#RRGGBB"
};

struct SoundFacts {
  std::string name;      // the file sounds/<name>.wav
  bool vehicle = false;  // a vehicle prefab names it
};

struct GameFacts {
  std::vector<CircuitFacts> circuits;
  std::vector<VehicleFacts> vehicles;
  std::vector<RacerFacts> racers;
  std::vector<SoundFacts> sounds;

  int32_t circuitCount() const { return static_cast<int32_t>(circuits.size()); }
  int32_t vehicleCount() const { return static_cast<int32_t>(vehicles.size()); }
  // The price of vehicle `index`; 0 outside the table.
  int32_t Price(int32_t index) const;

  // Reads the table's text; false with "file: json.path: what is wrong" on a broken one.
  static bool Parse(std::string_view text, const std::string& file, GameFacts& out, std::string& error);
};

// The asset path of the table.
inline constexpr char kGameFactsAsset[] = "facts.json";

// Reads `file` and makes it the table the game runs with; on a broken or unreadable file the table is left as
// it was and `error` names the file and the field.
bool LoadGameFacts(const std::filesystem::path& file, std::string& error);

// The table the game runs with: empty until LoadGameFacts has read one.
const GameFacts& Facts();
