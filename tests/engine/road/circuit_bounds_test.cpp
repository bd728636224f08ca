// Circuit data whose totals the builders could not afford (models, triangles, objects) is refused at load with
// one line naming the file, the field and the limit; a circuit without a trigger its scene needs is refused
// too; and any 32-bit seed is fine.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/road/circuit.h"
#include "engine/road/scenery.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

// A sound closed loop of six control points; Ring("") loads as it is. The text in extra goes in
// right after the points array, so it must be empty or begin with its own comma.
std::string Ring(const std::string& extra) {
  return R"({"points": [[0, 0, 0], [0, 0, 100], [40, 0, 140], [80, 0, 100], [80, 0, 0], [40, 0, -40]])" + extra + "}";
}

// The separator goes only between copies, so the result can stand inside a JSON array: three
// copies of x give x, x, x.
std::string Repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? ", " : "") + item;
  return out;
}

// Loads a one-circuit scene over `circuit`; "" when it loads, else the error.
std::string LoadCircuit(const std::string& circuit, const std::string& needs = "") {
  // Declared before the runtime so that it is destroyed after it.
  TempDir dir;
  WriteFile(dir / "circuits/c.json", circuit);
  // The text in needs is raw JSON, and when it is empty the key is left out of the component
  // altogether.
  WriteFile(dir / "scenes/s.json", R"({"objects": [{"name": "C", "components": [{"type": "Circuit", "circuit": )"
                                   R"("circuits/c.json")" +
                                       (needs.empty() ? "" : ", \"needs\": " + needs) + "}]}]}");
  auto runtime = MakeRuntime({dir.Path()});
  std::string error;
  auto scene = cr::SceneLoader::Load(*runtime, "s", "scenes/s.json", error);
  if (!scene) return error;
  // Live for one frame: the circuit starts and builds its meshes (the scenery with its seeds).
  runtime->scenes.SetActiveScene(std::move(scene));
  runtime->Frame(0.02);
  return "";
}

// The running total is what refuses the twenty items: items 0 to 3 reach exactly 20000 models,
// which is still allowed, and item 4 would make 25000, hence scenery[4]. The other cases count
// entries: 1001 items, 501 triggers and 100 slots against limits of 1000, 500 and 64.
TEST(CircuitBounds, TotalsBeyondTheLimitsAreRefusedAtLoadNamingTheField) {
  struct Case {
    const char* what;
    std::string circuit;
    const char* expected;
  } cases[] = {
      {"a box a hundred thousand times, in twenty items of 5000",
       Ring(R"(, "scenery": [)" + Repeated(R"({"shape": "box", "count": 5000})", 20) + "]"),
       "circuits/c.json: scenery[4]: the scenery would hold more than 20000 models in all"},
      {"more items than a circuit may have",
       Ring(R"(, "scenery": [)" + Repeated(R"({"shape": "box", "at": 1})", 1001) + "]"),
       "circuits/c.json: scenery: holds 1001 items; a circuit may have at most 1000"},
      {"a flood of triggers",
       Ring(R"(, "triggers": [)" +
            [] {
              std::string t;
              for (int i = 0; i < 501; ++i)
                t += (i ? ", " : "") + std::string(R"({"group": "G", "name": "T)") + std::to_string(i) +
                     R"(", "at": 10})";
              return t;
            }() +
            "]"),
       "circuits/c.json: triggers: holds 501 triggers; a circuit may have at most 500"},
      {"a grid of a hundred slots", Ring(R"(, "grid": {"slots": [)" + Repeated("[8, 0]", 100) + "]}"),
       "circuits/c.json: grid.slots: holds 100 start slots; a circuit may have at most 64"},
  };
  for (const auto& c : cases) {
    const std::string error = LoadCircuit(c.circuit);
    // A search that starts at 0 can only match at index 0, so this tests how the message begins. A
    // circuit that loads returns an empty string and fails here too.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(CircuitBounds, TheTrianglesOfEveryModelAreCountedTogether) {
  // Copies of the engine's richest model, few enough for the model limit, enough for the triangle limit.
  auto runtime = MakeRuntime({});
  std::string shape;
  size_t most = 0;
  for (const char* name : {"box", "cylinder", "cone", "wedge", "sphere", "tube"}) {
    std::string e;
    const size_t n = runtime->shapes.Build(name, {}, e).TriangleCount();
    if (n > most) most = n, shape = name;
  }
  // The division rounds down, so one copy more goes over the limit. A model of 300 triangles
  // against 1000000 gives 3333 copies with 999900 triangles, and the 3334th makes 1000200.
  const size_t copies = cr::road::kMaxSceneryTriangles / most + 1;
  // The model limit must not be reached first, or the load would be refused for the wrong reason.
  ASSERT_LE(copies, cr::road::kMaxSceneryCopies) << shape << " has " << most << " triangles";
  std::string items;
  for (size_t left = copies; left > 0;) {
    // Split into items of at most 5000 copies: 12000 would become 5000, 5000 and 2000.
    const size_t n = std::min<size_t>(left, 5000);
    items += (items.empty() ? "" : ", ") + std::string(R"({"shape": ")") + shape + R"(", "count": )" +
             std::to_string(n) + "}";
    left -= n;
  }
  const std::string error = LoadCircuit(Ring(R"(, "scenery": [)" + items + "]"));
  // Matched anywhere in the message, because the item at which the total goes over depends on
  // which model was the richest.
  EXPECT_NE(error.find("triangles by here, more than the 1000000 a circuit may have"), std::string::npos) << error;
}

TEST(CircuitBounds, ACircuitWithoutATriggerItsSceneNeedsIsRefused) {
  const std::string withFinish = Ring(R"(, "triggers": [{"group": "Checkpoints", "name": "Meta", "at": 0}])");
  EXPECT_EQ(LoadCircuit(withFinish, R"(["Checkpoints/Meta"])"), "");
  const std::string error = LoadCircuit(Ring(""), R"(["Checkpoints/Meta"])");
  EXPECT_EQ(error.rfind("circuits/c.json: triggers: no trigger 'Checkpoints/Meta', which the scene's circuit needs", 0),
            0u)
      << error;
  EXPECT_EQ(LoadCircuit(Ring(""), ""), "") << "a circuit that needs nothing loads without triggers";
}

TEST(CircuitBounds, AnySeedBuildsTheScenery) {
  // Both ends of the signed 32-bit range, zero, a small negative, and 2^29 with its neighbour
  // 536870913. The ground and the scenery get the same seed.
  for (long long seed : {0LL, 1LL << 29, (1LL << 31) - 1, -(1LL << 31), 536870913LL, -7LL}) {
    const std::string s = std::to_string(seed);
    const std::string circuit =
        Ring(R"(, "ground": {"seed": )" + s + R"(}, "scenery": [{"shape": "box", "count": 20, "seed": )" + s + "}]");
    EXPECT_EQ(LoadCircuit(circuit), "") << seed;
  }
}

}  // namespace
}  // namespace crtest
