/*
 * Turns a circuit's JSON text into a CircuitData, refusing wrong types, unknown keys and values
 * out of range. ParseCircuit resets the result and passes the parsed document to ReadDocument,
 * which overwrites a default only where its key is present. The small readers below it return a
 * checked value or throw a Fault carrying the JSON path, so no error codes travel back up. The
 * total size is checked last, because it depends on the points and the ground settings together.
 * Mark names are stored unresolved.
 */
#include "engine/road/circuit_data.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <new>
#include <set>

#include "engine/core/clip.h"
#include "engine/core/json_text.h"
#include "engine/reflect/field_codec.h"

namespace cr::road {

namespace {

// Thrown inside the parser only; caught at its boundary into the one-line error.
struct Fault {
  // The path reads like "points[3].width"; `what` leaves out the file name, which ParseCircuit
  // puts in front. The type does not derive from std::exception, so it needs its own catch.
  std::string path, what;
};

// An empty path stands for the top level and adds no dot: "" and "width" give "width", while
// "points[2]" and "at" give "points[2].at".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// %g keeps six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 1000000 as
// "1e+06"; even the largest float fits the buffer easily.
std::string Text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Reads the value as a double first, so its size can be tested before it is narrowed. Integers are
// accepted, a quoted "12" is not.
float Number(const Json& j, const std::string& path) {
  if (!j.is_number()) throw Fault{path, "expected a number"};
  const double v = j.get<double>();
  // Past FLT_MAX the cast to float is undefined, not infinite.
  if (!std::isfinite(v)) throw Fault{path, "expected a finite number"};
  if (std::fabs(v) > FLT_MAX) throw Fault{path, "expected a number between -3.4e38 and 3.4e38"};
  return static_cast<float>(v);
}

// A number written with a fraction, even 3.0, is stored as floating point and refused here.
int Whole(const Json& j, const std::string& path) {
  if (!j.is_number_integer()) throw Fault{path, "expected a whole number"};
  // Each kind is compared in its own 64-bit type. Read as signed, 18446744073709551615 would turn
  // into -1 and pass for a valid int.
  const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                           : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                 j.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw Fault{path, "expected a whole number that fits in 32 bits"};
  return j.get<int>();
}

// Both ends are allowed. The overload above has already refused values that are not finite, so no
// NaN can slip through the two comparisons.
float Number(const Json& j, const std::string& path, float lo, float hi) {
  const float v = Number(j, path);
  if (v < lo || v > hi)
    throw Fault{path, "must be between " + Text(lo) + " and " + Text(hi) + " (it is " + Text(v) + ")"};
  return v;
}

// Refusing unknown keys means a misspelt "widht" is reported instead of silently leaving the
// default width. It also proves that obj is an object, so callers run it before they look up
// fields with Get. A new key must be added to the caller's list as well as read.
void Check(const Json& obj, const std::string& path, std::initializer_list<const char*> known) {
  if (!obj.is_object()) throw Fault{path.empty() ? "(top)" : path, "expected an object"};
  for (const auto& [key, value] : obj.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) throw Fault{Join(path, key), "unknown key '" + key + "'"};
  }
}

// Returns null for a missing key. The pointer leads into the document itself and lasts only as
// long as that does. A key whose value is JSON null still gives a pointer, and the type test of
// whoever reads it then fails.
const Json* Get(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// What the builders are asked for stays within what a real circuit could use, however odd the file: the
// centre line's samples, the ground's grid and the road index all grow with these.
constexpr float kMaxCoordinate = 10000;  // metres from the origin, each way
constexpr double kMaxLap = 100000;       // metres, through the control points
// Cells across times cells along: 6000 m by 6000 m, margins included, at 6 m per cell is 1000 by
// 1000, which is just allowed.
constexpr double kMaxGroundCells = 1e6;
// Each of these becomes objects or a check against every other one; a real circuit has a few dozen.
constexpr size_t kMaxPoints = 2000;
constexpr size_t kMaxTriggers = 500;
constexpr size_t kMaxGridSlots = 64;
constexpr size_t kMaxMarks = 500;
constexpr size_t kMaxCrossings = 100;
constexpr size_t kMaxSceneryItems = 1000;

// Called before the entries are read, so an oversized list is refused before anything is built
// from it. Exactly `most` entries pass, and for an object the size is its number of keys.
void CheckCount(const Json& array, const std::string& path, size_t most, const char* what) {
  if (array.size() > most)
    throw Fault{path, "holds " + std::to_string(array.size()) + " " + what + "; a circuit may have at most " +
                          std::to_string(most)};
}

// The limit holds for each of the three axes, so it bounds the height y as well as the plan
// position.
Vector3 Vec3Of(const Json& j, const std::string& path, float limit) {
  if (!j.is_array() || j.size() != 3) throw Fault{path, "expected [x, y, z]"};
  return {Number(j[0], Index(path, 0), -limit, limit), Number(j[1], Index(path, 1), -limit, limit),
          Number(j[2], Index(path, 2), -limit, limit)};
}

// Accepts any finite pair; callers that need a range or an order, such as "scale" and "tilt", test
// it themselves.
Vector2 Vec2Of(const Json& j, const std::string& path) {
  if (!j.is_array() || j.size() != 2) throw Fault{path, "expected [a, b]"};
  return {Number(j[0], Index(path, 0)), Number(j[1], Index(path, 1))};
}

// ReadColor reports failure through its returned text, which becomes the message; an empty text
// means the colour was read.
Color ColorOf(const Json& j, const std::string& path) {
  Color c;
  if (auto e = ReadColor(j, c); !e.empty()) throw Fault{path, e};
  return c;
}

// A string is kept as a mark's name without looking it up, since nothing here compares it with the
// marks. The path is stored too, so that a later message can still point at this field.
Place PlaceOf(const Json& j, const std::string& path) {
  if (j.is_string()) return {j.get<std::string>(), path};
  return {Number(j, path), path};
}

std::string StringOf(const Json& j, const std::string& path) {
  if (!j.is_string() || j.get<std::string>().empty()) throw Fault{path, "expected a non-empty string"};
  return j.get<std::string>();
}

void ReadPoints(const Json& j, CircuitData& out) {
  if (!j.is_array()) throw Fault{"points", "expected an array of control points"};
  CheckCount(j, "points", kMaxPoints, "control points");
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string path = Index("points", i);
    ControlPoint p;
    // A bare [x, y, z] leaves the width unset and the bank at 0; the object form may give either.
    if (j[i].is_array()) {
      p.at = Vec3Of(j[i], path, kMaxCoordinate);
    } else {
      Check(j[i], path, {"at", "width", "bank"});
      const Json* at = Get(j[i], "at");
      if (!at) throw Fault{path, "missing 'at'"};
      p.at = Vec3Of(*at, Join(path, "at"), kMaxCoordinate);
      // The width stays an empty optional when the key is missing, so a point without an override
      // can be told from one that repeats the road's own width.
      if (const Json* w = Get(j[i], "width")) p.width = Number(*w, Join(path, "width"), 4, 60);
      if (const Json* b = Get(j[i], "bank")) p.bank = Number(*b, Join(path, "bank"), -30, 30);
    }
    out.points.push_back(p);
  }
}

void ReadTriggers(const Json& j, CircuitData& out) {
  if (!j.is_array()) throw Fault{"triggers", "expected an array"};
  CheckCount(j, "triggers", kMaxTriggers, "triggers");
  // Names must be unique only within their group: "A" may appear in two groups, but not twice in
  // one.
  std::set<std::pair<std::string, std::string>> seen;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string path = Index("triggers", i);
    Check(j[i], path, {"group", "name", "at", "active", "depth", "height"});
    TriggerSpec t;
    t.path = path;
    const Json* group = Get(j[i], "group");
    const Json* name = Get(j[i], "name");
    const Json* at = Get(j[i], "at");
    if (!group) throw Fault{path, "missing 'group'"};
    if (!name) throw Fault{path, "missing 'name'"};
    if (!at) throw Fault{path, "missing 'at'"};
    t.group = StringOf(*group, Join(path, "group"));
    t.name = StringOf(*name, Join(path, "name"));
    if (!seen.insert({t.group, t.name}).second)
      throw Fault{Join(path, "name"), "a second trigger '" + t.name + "' in group '" + t.group + "'"};
    t.at = PlaceOf(*at, Join(path, "at"));
    if (const Json* a = Get(j[i], "active")) {
      if (!a->is_boolean()) throw Fault{Join(path, "active"), "expected true or false"};
      t.active = a->get<bool>();
    }
    if (const Json* d = Get(j[i], "depth")) t.depth = Number(*d, Join(path, "depth"), 0.5f, 50);
    if (const Json* h = Get(j[i], "height")) t.height = Number(*h, Join(path, "height"), 1, 100);
    out.triggers.push_back(std::move(t));
  }
}

void ReadScenery(const Json& j, CircuitData& out) {
  if (!j.is_array()) throw Fault{"scenery", "expected an array"};
  CheckCount(j, "scenery", kMaxSceneryItems, "items");
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string path = Index("scenery", i);
    Check(j[i], path,
          {"shape", "count", "from", "to", "between", "scale", "seed", "at", "across", "turn", "color", "color2"});
    SceneryItem s;
    s.path = path;
    const Json* shape = Get(j[i], "shape");
    if (!shape) throw Fault{path, "missing 'shape'"};
    s.shape = StringOf(*shape, Join(path, "shape"));
    const Json* count = Get(j[i], "count");
    const Json* at = Get(j[i], "at");
    // The two negations are equal when both keys are present or both are missing, so exactly one
    // of them must be given.
    if (!count == !at) throw Fault{path, "give either 'count' (scattered) or 'at' (placed)"};
    if (count) {
      // The integer test comes first, so 2.5 is refused before it could be truncated. An unsigned
      // value too large for int64_t reads as negative and fails the lower bound.
      if (!count->is_number_integer() || count->get<int64_t>() < 0 || count->get<int64_t>() > 5000)
        throw Fault{Join(path, "count"), "expected a whole number from 0 to 5000"};
      s.count = count->get<int>();
    }
    if (at) s.at = PlaceOf(*at, Join(path, "at"));
    if (const Json* v = Get(j[i], "from")) s.from = Number(*v, Join(path, "from"), 0, 1000);
    if (const Json* v = Get(j[i], "to")) s.to = Number(*v, Join(path, "to"), 0, 1000);
    // Tested after both reads, so defaults take part: "from": 50 without "to" is refused, because
    // `to` is then still 40. Equal values pass.
    if (s.to < s.from) throw Fault{Join(path, "to"), "is before 'from'"};
    if (const Json* v = Get(j[i], "between")) s.between = Vec2Of(*v, Join(path, "between"));
    if (const Json* v = Get(j[i], "scale")) {
      const Vector2 sc = Vec2Of(*v, Join(path, "scale"));
      // Equal bounds are allowed, so [1, 1] gives one fixed scale.
      if (!(sc.x > 0) || sc.y < sc.x) throw Fault{Join(path, "scale"), "expected [min, max] with 0 < min <= max"};
      s.scaleMin = sc.x;
      s.scaleMax = sc.y;
    }
    if (const Json* v = Get(j[i], "seed")) s.seed = Whole(*v, Join(path, "seed"));
    if (const Json* v = Get(j[i], "across")) s.across = Number(*v, Join(path, "across"));
    if (const Json* v = Get(j[i], "turn")) s.turn = Number(*v, Join(path, "turn"));
    if (const Json* v = Get(j[i], "color")) s.color = ColorOf(*v, Join(path, "color"));
    if (const Json* v = Get(j[i], "color2")) s.color2 = ColorOf(*v, Join(path, "color2"));
    out.scenery.push_back(std::move(s));
  }
}

void ReadColors(const Json& j, CircuitColors& c) {
  Check(j, "colors",
        {"road", "line", "kerb", "kerbAlt", "verge", "barrier", "barrierAlt", "ground", "groundAlt", "sand", "water"});
  // Ties each key to the field it fills. The keys must match the list given to Check above: one
  // missing there is refused as unknown, and one missing here is accepted but has no effect.
  // Colours not given keep their defaults.
  const std::pair<const char*, Color*> slots[] = {{"road", &c.road},
                                                  {"line", &c.line},
                                                  {"kerb", &c.kerb},
                                                  {"kerbAlt", &c.kerbAlt},
                                                  {"verge", &c.verge},
                                                  {"barrier", &c.barrier},
                                                  {"barrierAlt", &c.barrierAlt},
                                                  {"ground", &c.ground},
                                                  {"groundAlt", &c.groundAlt},
                                                  {"sand", &c.sand},
                                                  {"water", &c.water}};
  for (const auto& [key, slot] : slots)
    if (const Json* v = Get(j, key)) *slot = ColorOf(*v, Join("colors", key));
}

void CheckSize(const CircuitData& c) {
  double lap = 0;
  // Starts inverted, with lo at the largest allowed coordinate and hi at the smallest, so the
  // first point replaces both. The y of these vectors holds the world's z.
  Vector2 lo(kMaxCoordinate), hi(-kMaxCoordinate);
  for (size_t i = 0; i < c.points.size(); ++i) {
    // The modulo pairs the last point with the first, which closes the lap.
    const Vector3 a = c.points[i].at, b = c.points[(i + 1) % c.points.size()].at;
    // Measured in plan along straight lines between control points, so height differences and the
    // curve's bulge are not counted; hence "about" in the message.
    lap += std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.z - a.z));
    lo = glm::min(lo, Vector2(a.x, a.z));
    hi = glm::max(hi, Vector2(a.x, a.z));
  }
  if (lap > kMaxLap)
    throw Fault{"points", "a lap of about " + Text(static_cast<float>(lap / 1000)) + " km; a circuit may be at most " +
                              Text(static_cast<float>(kMaxLap / 1000)) + " km"};
  // With no points lo and hi are still inverted, and the sums below would start from a width of
  // -20000 m.
  if (c.points.empty()) return;
  // The margin counts on both sides: a circuit 1000 m wide with the default margin of 120 and cell
  // of 6 needs 1240 / 6, about 207 cells. The cell is at least 2 by now, so the division is sound.
  // Ground rounds outward and adds a closing row of points, so its grid is slightly larger.
  const double across = (hi.x - lo.x + 2.0 * c.groundMargin) / c.groundCell;
  const double along = (hi.y - lo.y + 2.0 * c.groundMargin) / c.groundCell;
  if (across * along > kMaxGroundCells)
    throw Fault{"ground.cell", "the ground would be " + Text(static_cast<float>(across)) + " by " +
                                   Text(static_cast<float>(along)) + " cells (at most " +
                                   Text(static_cast<float>(kMaxGroundCells)) +
                                   " in all): make the cells larger or the margin smaller"};
}

void ReadDocument(const Json& doc, CircuitData& out) {
  // "name" is accepted here but not stored.
  Check(doc, "",
        {"width", "verge", "barrier", "spacing", "points", "crossings", "marks", "triggers", "grid", "racingLine",
         "colors", "ground", "water", "scenery", "name"});
  if (const Json* v = Get(doc, "width")) out.width = Number(*v, "width", 4, 60);
  if (const Json* v = Get(doc, "verge")) out.verge = Number(*v, "verge", 0, 30);
  if (const Json* v = Get(doc, "spacing")) out.spacing = Number(*v, "spacing", 1, 8);
  if (const Json* b = Get(doc, "barrier")) {
    Check(*b, "barrier", {"height", "thickness"});
    if (const Json* v = Get(*b, "height")) out.barrierHeight = Number(*v, "barrier.height", 0.3f, 10);
    if (const Json* v = Get(*b, "thickness")) out.barrierThickness = Number(*v, "barrier.thickness", 0.1f, 5);
  }
  const Json* points = Get(doc, "points");
  if (!points) throw Fault{"points", "missing: a circuit needs its centre line"};
  ReadPoints(*points, out);
  if (const Json* c = Get(doc, "crossings")) {
    if (!c->is_array()) throw Fault{"crossings", "expected an array of [from, to]"};
    CheckCount(*c, "crossings", kMaxCrossings, "crossings");
    for (size_t i = 0; i < c->size(); ++i) {
      const Vector2 r = Vec2Of((*c)[i], Index("crossings", i));
      // The order is kept unchecked because it carries meaning: Ground takes a range with from >
      // to as running over the start, so [900, 50] covers 900 to the lap's end and 0 to 50.
      out.crossings.push_back({r.x, r.y});
    }
  }
  if (const Json* m = Get(doc, "marks")) {
    if (!m->is_object()) throw Fault{"marks", "expected an object of name: distance"};
    CheckCount(*m, "marks", kMaxMarks, "marks");
    // Only finiteness is checked, as the length of the lap is not known at this point.
    for (const auto& [key, value] : m->items()) out.marks.push_back({key, Number(value, Join("marks", key))});
  }
  if (const Json* t = Get(doc, "triggers")) ReadTriggers(*t, out);
  if (const Json* g = Get(doc, "grid")) {
    Check(*g, "grid", {"at", "slots"});
    if (const Json* at = Get(*g, "at")) out.gridAt = PlaceOf(*at, "grid.at");
    if (const Json* slots = Get(*g, "slots")) {
      // An empty list is refused, so empty gridSlots afterwards can only mean that no slots were
      // given.
      if (!slots->is_array() || slots->empty()) throw Fault{"grid.slots", "expected an array of [back, across]"};
      CheckCount(*slots, "grid.slots", kMaxGridSlots, "start slots");
      for (size_t i = 0; i < slots->size(); ++i) out.gridSlots.push_back(Vec2Of((*slots)[i], Index("grid.slots", i)));
    }
  }
  if (const Json* r = Get(doc, "racingLine")) {
    Check(*r, "racingLine", {"spacing", "margin"});
    if (const Json* v = Get(*r, "spacing")) out.racingSpacing = Number(*v, "racingLine.spacing", 2, 50);
    if (const Json* v = Get(*r, "margin")) out.racingMargin = Number(*v, "racingLine.margin", 0, 20);
  }
  if (const Json* c = Get(doc, "colors")) ReadColors(*c, out.colors);
  if (const Json* g = Get(doc, "ground")) {
    Check(*g, "ground", {"margin", "cell", "hills", "seed", "tilt", "blend"});
    if (const Json* v = Get(*g, "margin")) out.groundMargin = Number(*v, "ground.margin", 0, 2000);
    if (const Json* v = Get(*g, "cell")) out.groundCell = Number(*v, "ground.cell", 2, 50);
    if (const Json* v = Get(*g, "hills")) out.hills = Number(*v, "ground.hills", 0, 200);
    if (const Json* v = Get(*g, "blend")) out.groundBlend = Number(*v, "ground.blend", 1, 500);
    if (const Json* v = Get(*g, "tilt")) {
      out.tilt = Vec2Of(*v, "ground.tilt");
      if (std::fabs(out.tilt.x) > 1 || std::fabs(out.tilt.y) > 1)
        throw Fault{"ground.tilt", "expected a fall of -1 to 1 metres per metre each way"};
    }
    if (const Json* v = Get(*g, "seed")) out.groundSeed = Whole(*v, "ground.seed");
  }
  if (const Json* w = Get(doc, "water")) {
    Check(*w, "water", {"level"});
    const Json* level = Get(*w, "level");
    // The level has no default because its presence is what switches the sea on: Ground::Water
    // returns an empty mesh while waterLevel is unset.
    if (!level) throw Fault{"water", "missing 'level'"};
    out.waterLevel = Number(*level, "water.level");
  }
  if (const Json* s = Get(doc, "scenery")) ReadScenery(*s, out);
  // Has to follow the points and the "ground" block, since it uses the margin and cell as finally
  // set.
  CheckSize(out);
}

}  // namespace

bool ParseCircuit(const std::string& text, const std::string& file, CircuitData& out, std::string& error) {
  // Clears what an earlier call left, as the lists are only ever appended to. After a failure
  // `out` may be partly filled, so use it only when the result is true.
  out = CircuitData{};
  out.file = file;
  std::optional<Json> doc = ParseJson(text, file, error);
  if (!doc) return false;
  try {
    ReadDocument(*doc, out);
    return true;
  } catch (const Fault& f) {
    // Paths and messages may quote the file's own keys: keep the line readable.
    error = Clip(file) + ": " + Clip(f.path, 400) + ": " + Clip(f.what, 400);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, its base class, which would
    // otherwise take the exception first.
    error = Clip(file) + ": too large to hold in memory";
  } catch (const std::exception& e) {
    error = Clip(file) + ": " + Clip(e.what(), 240);
  }
  return false;
}

}  // namespace cr::road
