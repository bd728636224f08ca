#pragma once
// Circuit data: the compact description the road builder turns into a drivable circuit (see circuit.h).
//
// File (assets/circuits/<name>.json), metres, y up; every key but "points" is optional:
//
//   { "name": "Sunset Bay",     for people reading the file
//     "width": 12,              road width between the kerbs' outer edges (default 12)
//     "verge": 3,               drivable shoulder beyond each edge, up to the barrier (default 3)
//     "barrier": {"height": 1.3, "thickness": 0.6},
//     "spacing": 2,             metres between the road's cross-sections (1 to 8, default 2)
//     "points": [ [x, y, z] | {"at": [x, y, z], "width": 14, "bank": 6}, ... ],
//                               the closed centre line's control points in driving order (a smooth curve runs
//                               through them and back to the first); y is the road's height there; "width"
//                               overrides the road width; "bank" in degrees, positive lowers the right edge
//                               (bank a right-hand curve positive, a left-hand one negative)
//     "crossings": [[from, to], ...],
//                               distance ranges that may pass over or under another part of the road (a bridge);
//                               elsewhere the road must not cross or come close to itself in plan
//     "marks": {"start": 0, "split": 840, ...},
//                               named distances along the centre line from the first point, within the lap
//     "triggers": [ {"group": "Checkpoints", "name": "Primero", "at": "split" | 420, "active": true,
//                    "depth": 4, "height": 8}, ... ],
//                               trigger boxes across the whole road and both verges, made under a parent object
//                               per group (groups and their children in file order)
//     "grid": {"at": "start", "slots": [[back, across], ...]},
//                               start slots "Grid/Slot0".. on the road, `back` metres behind the mark and
//                               `across` metres right of the centre, facing the direction of travel
//                               (default: five slots, two by two, from 8 m behind the mark)
//     "racingLine": {"spacing": 8, "margin": 2.5},
//                               "Waypoints" children every `spacing` metres on a line that cuts the corners,
//                               kept `margin` metres inside the road's edges
//     "colors": {"road", "line", "kerb", "kerbAlt", "verge", "barrier", "barrierAlt", "ground", "groundAlt",
//                "sand", "water"},
//     "ground": {"margin": 120, "cell": 6, "hills": 8, "seed": 1, "tilt": [0, 0], "blend": 40},
//                               the ground around the circuit: it meets the road's edges and rises into hills
//                               `hills` metres high within `blend` metres; `tilt` is metres of fall per metre
//                               toward +x and +z (a coast)
//     "water": {"level": -2},   a sea plane over the whole ground at that height
//     "scenery": [ {"shape": "tree", "count": 60, "from": 6, "to": 45, "seed": 3, "scale": [0.8, 1.4],
//                   "color": "#2f8f4e", "color2": "#7a5230", "between": [0, 900]},
//                  {"shape": "start_arch", "at": "start"},
//                  {"shape": "traffic_cone", "at": 300, "across": -8, "turn": 90}, ... ] }
//                               scattered (`count` models `from`..`to` metres beyond the barriers, on the ground,
//                               never on the road, optionally only `between` two distances) or placed (`at` a
//                               distance or mark, `across` metres right of the centre, `turn` degrees from the
//                               road's heading); a start arch spans the road and its verges
//
// Errors are one line, "<file>: <JSON path>: <what is wrong>".
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace cr::road {

struct ControlPoint {
  Vector3 at{0, 0, 0};
  std::optional<float> width;
  float bank = 0;
};

// A distance along the lap, or a mark's name resolved once the lap length is known.
struct Place {
  std::variant<float, std::string> value;
  std::string path;  // JSON path, for messages
};

struct TriggerSpec {
  std::string group;
  std::string name;
  Place at;
  bool active = true;
  float depth = 4;
  float height = 8;
  std::string path;
};

struct SceneryItem {
  std::string shape;
  // scattered
  int count = 0;
  float from = 6, to = 40;
  std::optional<Vector2> between;
  float scaleMin = 1, scaleMax = 1;
  int seed = 0;
  // placed
  std::optional<Place> at;
  float across = 0;
  float turn = 0;
  std::optional<Color> color, color2;
  std::string path;
};

struct CircuitColors {
  Color road{0.25f, 0.26f, 0.30f, 1};
  Color line{0.95f, 0.95f, 0.92f, 1};
  Color kerb{0.86f, 0.18f, 0.16f, 1};
  Color kerbAlt{0.97f, 0.97f, 0.95f, 1};
  Color verge{0.44f, 0.66f, 0.31f, 1};
  Color barrier{0.90f, 0.20f, 0.18f, 1};
  Color barrierAlt{0.96f, 0.96f, 0.96f, 1};
  Color ground{0.40f, 0.64f, 0.30f, 1};
  Color groundAlt{0.33f, 0.55f, 0.26f, 1};
  Color sand{0.90f, 0.80f, 0.58f, 1};
  Color water{0.16f, 0.50f, 0.72f, 1};
};

struct CircuitData {
  std::string file;
  float width = 12;
  float verge = 3;
  float barrierHeight = 1.3f;
  float barrierThickness = 0.6f;
  float spacing = 2;
  std::vector<ControlPoint> points;
  std::vector<std::pair<float, float>> crossings;
  std::vector<std::pair<std::string, float>> marks;
  std::vector<TriggerSpec> triggers;
  Place gridAt{0.f, "grid.at"};
  std::vector<Vector2> gridSlots;  // (back, across)
  float racingSpacing = 8;
  float racingMargin = 2.5f;
  CircuitColors colors;
  float groundMargin = 120, groundCell = 6, hills = 8, groundBlend = 40;
  int groundSeed = 1;
  Vector2 tilt{0, 0};
  std::optional<float> waterLevel;
  std::vector<SceneryItem> scenery;
};

// Reads circuit data from text; false with a one-line error naming `file` and the field.
bool ParseCircuit(const std::string& text, const std::string& file, CircuitData& out, std::string& error);

}  // namespace cr::road
