// The road builder on a small fixture circuit: what it generates while the scene loads, and the errors a bad
// circuit file gives.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/road/circuit.h"
#include "engine/road/road_meshes.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

constexpr float kHalf = 5 + 2;  // the fixture's half width plus its verge

// Loads the fixture scene for each test but does not make it live. A test can then look at what
// loading alone generates (triggers, grid slots, waypoints) and call Wake when it needs what
// starting adds: the meshes, and the cars on their slots.
class SmallCircuit : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = MakeRuntime({FixtureRoot() / "road"});
    std::string error;
    scene_ = cr::SceneLoader::Load(runtime_->context, "small", "scenes/small.json", error);
    ASSERT_TRUE(scene_) << error;
    // The centre line has to be there straight after the load, without Wake. These checks are
    // fatal, so when one fails the test body is skipped instead of running on null pointers.
    circuit_ = Find("Track").GetComponent<cr::Circuit>();
    ASSERT_TRUE(circuit_ && circuit_->line());
  }
  // Makes the scene live and runs one frame: the circuit starts, makes its meshes and places the cars.
  void Wake() {
    runtime_->scenes.SetActiveScene(std::move(scene_));
    // Find tells the two states apart by whether scene_ is null, so it must be empty from here on.
    scene_.reset();
    runtime_->Frame(0.02);
  }
  // Throws instead of returning null, so callers can use the result at once and a wrong path fails
  // the test with that path in the message.
  cr::GameObject& Find(const std::string& path) {
    cr::GameObject* o = (scene_ ? scene_.get() : runtime_->activeScene())->FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // The centre-line section nearest a world point, in world space.
  cr::road::RoadSample SectionNear(const cr::Vector3& world) {
    // Goes by way of the distance along the lap: DistanceAlong turns the world point into metres,
    // At gives the section there in the circuit's own space, and TransformPoint takes its position
    // back to the world.
    cr::road::RoadSample s = circuit_->line()->At(circuit_->DistanceAlong(world));
    const cr::Transform& t = circuit_->transform();
    s.position = t.TransformPoint(s.position);
    return s;
  }
  std::vector<std::string> ChildNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& c : Find(path).children()) names.push_back(c->name);
    return names;
  }

  // Members are destroyed from the last to the first, so a scene that never went live goes before
  // the runtime it was loaded with.
  std::unique_ptr<cr::Runtime> runtime_;
  std::unique_ptr<cr::Scene> scene_;
  cr::Circuit* circuit_ = nullptr;
};

TEST_F(SmallCircuit, TriggersComeInTrackOrderAndSpanTheRoadAndVerges) {
  EXPECT_EQ(ChildNames("Track/Checkpoints"),
            (std::vector<std::string>{"Primero", "Segundo", "Tercero", "Cuarto", "Meta"}));
  EXPECT_EQ(ChildNames("Track/FinishAI"), (std::vector<std::string>{"activarfinia", "FinIA"}));
  // One trigger in each group starts switched on and the others off. The map is walked in the
  // order of its keys, not along the track, so the order along the lap has a loop of its own
  // further down.
  const std::map<std::string, bool> active = {{"Checkpoints/Primero", true},  {"Checkpoints/Segundo", false},
                                              {"Checkpoints/Tercero", false}, {"Checkpoints/Cuarto", false},
                                              {"Checkpoints/Meta", false},    {"FinishAI/activarfinia", true},
                                              {"FinishAI/FinIA", false}};
  float last = -1;
  for (const auto& [path, on] : active) {
    cr::GameObject& t = Find("Track/" + path);
    EXPECT_EQ(t.activeSelf(), on) << path;
    auto* box = t.GetComponent<cr::BoxCollider>();
    ASSERT_TRUE(box && box->isTrigger()) << path;
    // Every point across the road and both verges, on the surface and a car's height above it, is inside.
    const cr::road::RoadSample s = SectionNear(t.transform().position());
    for (float across = -kHalf; across <= kHalf; across += 0.5f)
      for (float up : {0.1f, 1.5f}) {
        // In the trigger's own space the test is a plain comparison with half the size on each
        // axis, however the trigger is turned. It takes the box as centred on its object.
        const cr::Vector3 p = t.transform().InverseTransformPoint(s.position + s.right * across + s.up * up);
        const cr::Vector3 half = box->size() * 0.5f;
        EXPECT_TRUE(std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z)
            << path << " misses the road at " << across << " m across, " << up << " m up";
      }
  }
  // Since last begins at -1, a first trigger at 0 m would still pass. Meta is left out: it stands
  // last in the list of children but is expected at 20 m, so it is checked separately after the
  // loop.
  for (const char* name : {"Primero", "Segundo", "Tercero", "Cuarto"}) {
    const float d = circuit_->DistanceAlong(Find(std::string("Track/Checkpoints/") + name).transform().position());
    EXPECT_GT(d, last) << name << " comes after the one before it";
    last = d;
  }
  EXPECT_NEAR(circuit_->DistanceAlong(Find("Track/Checkpoints/Meta").transform().position()), 20, 2);
}

TEST_F(SmallCircuit, TheRoadIsOneClosedSurfaceWithAColliderNamedRoad) {
  Wake();
  cr::GameObject& road = Find("Track/road");
  auto* renderer = road.GetComponent<cr::MeshRenderer>();
  auto* collider = road.GetComponent<cr::MeshCollider>();
  ASSERT_TRUE(renderer && renderer->mesh && collider && collider->mesh());
  EXPECT_GT(renderer->mesh->TriangleCount(), 1000u);
  // Every edge across the strip is shared by two triangles, the seam where the loop closes included; only
  // the two long sides are open.
  const cr::Mesh& m = *collider->mesh();
  // Two triangles that share an edge may name its ends in opposite order, so the ends are sorted
  // to give one key. A count of 1 is then an open edge and 2 a shared one.
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t i = 0; i < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      uint32_t a = m.indices[i + k], b = m.indices[i + (k + 1) % 3];
      if (a > b) std::swap(a, b);
      ++edges[{a, b}];
    }
  size_t open = 0;
  for (const auto& [e, count] : edges) {
    EXPECT_LE(count, 2);
    if (count == 1) {
      ++open;
      // Even indices lie on one side of the road and odd ones on the other. An open edge such as
      // 4-6 stays on a side, while 4-5 would cross the road, which is what a seam closed with
      // repeated vertices instead of shared ones would leave.
      EXPECT_EQ(e.first % 2, e.second % 2) << "an open edge runs along a side, not across the road";
    }
  }
  // A closed loop of N sections has 2N vertices and N edges down each side: four sections give 8
  // vertices and 8 open edges.
  EXPECT_EQ(open, m.positions.size()) << "one open edge per section on each side";
  EXPECT_EQ(collider->Problem(), "");
  EXPECT_TRUE(Find("Track/Barriers").GetComponent<cr::MeshCollider>());
}

TEST_F(SmallCircuit, GridSlotsLieOnTheRoadFacingForward) {
  EXPECT_EQ(ChildNames("Track/Grid"), (std::vector<std::string>{"Slot0", "Slot1", "Slot2", "Slot3", "Slot4"}));
  for (const auto& slot : Find("Track/Grid").children()) {
    const cr::Vector3 p = slot->transform().position();
    const cr::road::RoadSample s = SectionNear(p);
    const float across = glm::dot(p - s.position, s.right);
    EXPECT_LT(std::fabs(across), 5 - 1.f) << slot->name << " is on the road";
    EXPECT_NEAR(glm::dot(p - s.position, s.up), 0, 0.05f) << slot->name << " is on the surface";
    EXPECT_GT(glm::dot(slot->transform().forward(), s.forward), 0.98f) << slot->name << " faces forward";
    // The distance back to the start line at 20 m, measured round the lap. The lap is added
    // because fmod keeps the sign of its dividend: a slot at 12 m gives 8, and one 5 m before the
    // end of the lap gives 25 instead of a negative number.
    const float behind = std::fmod(20 - circuit_->DistanceAlong(p) + circuit_->lap(), circuit_->lap());
    EXPECT_TRUE(behind > 5 && behind < 30) << slot->name << " is " << behind << " m behind the start line";
  }
  // References in the scene file resolve to generated objects.
  auto* probe = Find("Reader").GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), &Find("Track/Grid/Slot0"));
  ASSERT_EQ(probe->waypoints.size(), 1u);
  EXPECT_EQ(probe->waypoints[0].Get(), &Find("Track/Waypoints"));
}

TEST_F(SmallCircuit, StartingTheCircuitPutsTheCarsOnTheirSlots) {
  Wake();
  // Only the player's car is expected 1.5 m above its slot, measured along the slot's up; the
  // factor 0 drops that offset for the rivals. The limits are 1 cm and, since 0.999 is a cosine,
  // about 2.6 degrees.
  auto on = [&](const std::string& car, const std::string& slot) {
    const cr::Transform& c = Find(car).transform();
    const cr::Transform& s = Find("Track/Grid/" + slot).transform();
    return glm::length(c.position() - s.position() - s.up() * 1.5f * (car == "Car" ? 1.f : 0.f)) < 0.01f &&
           glm::dot(c.forward(), s.forward()) > 0.999f;
  };
  EXPECT_TRUE(on("Car", "Slot0")) << "the player's car keeps its height above the slot";
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(on("Rival" + std::to_string(i), "Slot" + std::to_string(i)));
}

TEST_F(SmallCircuit, AnInactiveCircuitMakesItsMeshesOnlyWhenFirstActive) {
  // Switched off before the scene goes live, so the first frame passes without starting the
  // circuit.
  Find("Track").SetActive(false);
  Wake();
  auto meshOf = [&](const char* name) {
    return Find(std::string("Track/") + name).GetComponent<cr::MeshRenderer>()->mesh;
  };
  for (const char* name : {"road", "Barriers", "Ground", "Scenery"}) EXPECT_FALSE(meshOf(name)) << name;
  EXPECT_GT(glm::length(Find("Car").transform().position() - Find("Track/Grid/Slot0").transform().position()), 5.f)
      << "an inactive circuit places nobody";
  // Switched on and then off again before the next frame: it never started, so it still holds nothing.
  Find("Track").SetActive(true);
  Find("Track").SetActive(false);
  runtime_->Frame(0.02);
  EXPECT_FALSE(meshOf("road"));
  Find("Track").SetActive(true);
  runtime_->Frame(0.02);
  for (const char* name : {"road", "Barriers", "Ground", "Scenery"}) {
    ASSERT_TRUE(meshOf(name)) << name;
    EXPECT_GT(meshOf(name)->TriangleCount(), 10u) << name;
  }
  EXPECT_TRUE(Find("Track/road").GetComponent<cr::MeshCollider>()->mesh());
  // The wheels' rays find the road it made.
  const cr::Vector3 slot = Find("Track/Grid/Slot2").transform().position();
  // The ray starts 2 m above the slot and ends 3 m below it, so the surface under the slot is well
  // within reach.
  auto hit = runtime_->activeScene()->Service<cr::Physics>().Raycast(slot + cr::Vector3(0, 2, 0), {0, -1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "road");
}

TEST_F(SmallCircuit, WaypointsFollowARacingLineInOrderOnTheRoad) {
  const auto& points = Find("Track/Waypoints").children();
  ASSERT_GT(points.size(), 50u);
  // The list may begin anywhere on the lap, so the distance may drop once, where the end of the
  // lap is passed: 398, 3, 8 is one wrap. A second drop would mean a waypoint lying behind the one
  // before it.
  int wraps = 0;
  float previous = -1, maxAcross = 0, sumAcross = 0;
  for (const auto& w : points) {
    const cr::Vector3 p = w->transform().position();
    const cr::road::RoadSample s = SectionNear(p);
    const float across = glm::dot(p - s.position, s.right);
    EXPECT_LE(std::fabs(across), 5 - 1.5f + 0.05f) << w->name << " stays inside the margin";
    maxAcross = std::max(maxAcross, std::fabs(across));
    sumAcross += std::fabs(across);
    const float d = circuit_->DistanceAlong(p);
    if (d < previous) ++wraps;
    previous = d;
  }
  EXPECT_LE(wraps, 1) << "in driving order";
  // Waypoints may go 3.5 m from the centre, and at least one must use more than 3 m of that. The
  // average below must also pass 0.8 m, which a single stray point among more than fifty could not
  // bring about.
  EXPECT_GT(maxAcross, 3.f) << "cuts the corners instead of keeping to the centre";
  EXPECT_GT(sumAcross / static_cast<float>(points.size()), 0.8f);
}

// A bad circuit file stops the scene load with one line naming the file, the field and the fault.
struct BadCase {
  const char* what;
  std::string circuit;
  const char* expected;
};

// Crosses itself once; the second pass is `high` metres up where it does.
std::string Eight(int high, const std::string& extra) {
  const std::string h = std::to_string(high);
  // In plan, the leg from (0, 0) to (100, 100) is crossed near (50, 50) by the later leg from (0,
  // 100) to (100, 0). The ends of the first are at height 0 and those of the second at high, so
  // high sets the gap between the decks, and 0 makes them meet.
  return R"({"points": [[0, 0, 0], [100, 0, 100], [100, 4, 200], [50, )" + h + R"(, 240], [0, )" + h +
         R"(, 200], [0, )" + h + R"(, 100], [100, )" + h + R"(, 0], [50, 0, -40]])" + extra + "}";
}

std::string Ring(const std::string& extra) {
  return R"({"points": [[0, 0, 0], [0, 0, 100], [40, 0, 140], [80, 0, 100], [80, 0, 0], [40, 0, -40]])" + extra + "}";
}

TEST(RoadBuilderErrors, ABadCircuitFileStopsTheLoadWithFileFieldAndReason) {
  // Some numbers behind the refusals: the repeated point is 0.5 m from its neighbour where 1 m is
  // required; the wall climbs 40 m over 100 m, which is 40% against a limit of 30%; and the second
  // number of a grid slot, here 9, is its offset across the road.
  const std::vector<BadCase> cases = {
      {"malformed", "{\"points\": [[0, 0, 0],", "circuits/bad.json: malformed JSON at byte"},
      {"not an object", "[1, 2]", "circuits/bad.json: (top): expected an object"},
      {"no points", "{}", "circuits/bad.json: points: missing"},
      {"a coordinate not a number", R"({"points": [[0, 0, 0], [0, "up", 100]]})",
       "circuits/bad.json: points[1][1]: expected a number"},
      {"too few points", R"({"points": [[0, 0, 0], [0, 0, 100], [50, 0, 50]]})",
       "circuits/bad.json: points: a closed circuit needs at least 4 control points (it has 3)"},
      {"too short", R"({"points": [[0, 0, 0], [0, 0, 30], [30, 0, 30], [30, 0, 0]]})",
       "circuits/bad.json: points: the lap is"},
      {"repeated point", R"({"points": [[0, 0, 0], [0, 0, 100], [0, 0, 100.5], [80, 0, 100], [80, 0, 0]]})",
       "circuits/bad.json: points[2]: less than 1 m from points[1] in plan"},
      {"a wall, not a slope", R"({"points": [[0, 0, 0], [0, 40, 100], [80, 0, 100], [80, 0, 0]]})",
       "circuits/bad.json: points[1]: climbs or falls more than 30%"},
      {"figure of eight", Eight(0, ""), "circuits/bad.json: points: the road runs into itself at"},
      {"hairpin too tight", R"({"points": [[0, 0, 0], [0, 0, 150], [12, 0, 150], [12, 0, 0]]})",
       "circuits/bad.json: points[0]: the curve near this point has a radius of"},
      {"mark outside the lap", Ring(R"(, "marks": {"start": 5000})"),
       "circuits/bad.json: marks.start: 5000 m is outside the lap"},
      {"negative distance", Ring(R"(, "triggers": [{"group": "G", "name": "T", "at": -3}])"),
       "circuits/bad.json: triggers[0].at: -3 m is outside the lap"},
      {"unknown mark", Ring(R"(, "triggers": [{"group": "G", "name": "T", "at": "nowhere"}])"),
       "circuits/bad.json: triggers[0].at: no mark 'nowhere' in 'marks'"},
      {"unknown key", Ring(R"(, "widht": 12)"), "circuits/bad.json: widht: unknown key 'widht'"},
      {"width out of range", Ring(R"(, "width": 2)"), "circuits/bad.json: width: must be between 4 and 60 (it is 2)"},
      {"unknown model", Ring(R"(, "scenery": [{"shape": "castle", "at": 10}])"),
       "circuits/bad.json: scenery[0].shape: unknown model 'castle'"},
      {"grid slot off the road", Ring(R"(, "grid": {"slots": [[8, 9]]})"),
       "circuits/bad.json: grid.slots[0]: 9 m across is off the road"},
      {"wrong type deep inside", Ring(R"(, "triggers": [{"group": "G", "name": "T", "at": 5, "active": 1}])"),
       "circuits/bad.json: triggers[0].active: expected true or false"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "circuits/bad.json", c.circuit);
    WriteFile(dir / "scenes/bad.json",
              R"({"objects": [{"name": "C", "components": [{"type": "Circuit", "circuit": "circuits/bad.json"}]}]})");
    auto runtime = MakeRuntime({dir.Path()});
    std::string error;
    auto scene = cr::SceneLoader::Load(runtime->context, "bad", "scenes/bad.json", error);
    EXPECT_FALSE(scene) << c.what;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
  }
}

// A circuit the scene file leaves off (itself or a parent) loads with its centre line, waypoints and grid, and
// is checked when it first starts: a fault then ends the run with the message a load of it switched on gives.
TEST(RoadBuilderErrors, ACircuitLeftOffInTheFileIsCheckedWhenItFirstStarts) {
  struct Case {
    const char* what;
    std::string circuit;
    bool parentOff;  // the circuit's parent is off in the file, not the circuit
  };
  const std::vector<Case> cases = {
      {"runs into itself", Eight(0, ""), false},
      {"unknown model", Ring(R"(, "scenery": [{"shape": "castle", "at": 10}])"), false},
      {"runs into itself under a parent left off", Eight(0, ""), true},
      {"sound", Ring(""), false},
  };
  // At most one object is switched off: P when parentOff is set, otherwise C. With on set
  // everything is active, so the two scene files of a case differ in a single flag.
  auto scene = [](bool on, bool parentOff) {
    const std::string circuit = R"({"name": "C", "active": )" + std::string(on || parentOff ? "true" : "false") +
                                R"(, "components": [{"type": "Circuit", "circuit": "circuits/c.json"}]})";
    if (!parentOff) return R"({"objects": [)" + circuit + "]}";
    return R"({"objects": [{"name": "P", "active": )" + std::string(on ? "true" : "false") + R"(, "children": [)" +
           circuit + "]}]}";
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "circuits/c.json", c.circuit);
    WriteFile(dir / "scenes/on.json", scene(true, c.parentOff));
    WriteFile(dir / "scenes/off.json", scene(false, c.parentOff));
    auto runtime = MakeRuntime({dir.Path()});
    std::string expected;
    // The load with everything on sets the standard: it tells whether the circuit is sound and
    // gives the exact message the later check must repeat. No wording is copied into the test, so
    // rewording a message does not break it.
    const bool sound = static_cast<bool>(cr::SceneLoader::Load(runtime->context, "on", "scenes/on.json", expected));
    EXPECT_EQ(sound, expected.empty()) << c.what;

    std::string error;
    auto off = cr::SceneLoader::Load(runtime->context, "off", "scenes/off.json", error);
    ASSERT_TRUE(off) << c.what << ": " << error;
    const std::string root = c.parentOff ? "P/C" : "C";
    cr::GameObject* circuit = off->FindPath(root);
    ASSERT_TRUE(circuit);
    EXPECT_TRUE(circuit->GetComponent<cr::Circuit>()->line()) << c.what;
    EXPECT_GT(off->FindPath(root + "/Waypoints")->children().size(), 8u) << c.what;
    EXPECT_TRUE(off->FindPath(root + "/Grid/Slot0")) << c.what;

    std::vector<std::string> heard;
    // Set before the scene goes live, so that a report from its very first frame would be caught.
    // A failed load hands its error to the caller, while a fault found at the start arrives here.
    runtime->scenes.onLoadError = [&heard](const std::string& m) { heard.push_back(m); };
    runtime->scenes.SetActiveScene(std::move(off));
    runtime->Frame(0.02);
    EXPECT_TRUE(heard.empty()) << c.what << ": nothing is checked while it stays off";
    // Switches on the object the file left off. In the parent case that is P, since C itself was
    // active all along and was held back only by its parent.
    runtime->activeScene()->FindPath(c.parentOff ? "P" : "C")->SetActive(true);
    runtime->Frame(0.02);
    // The road object is there even when the circuit built nothing; what tells the outcomes apart
    // is whether its collider holds a mesh.
    const cr::MeshCollider* road = runtime->activeScene()->FindPath(root + "/road")->GetComponent<cr::MeshCollider>();
    if (sound) {
      EXPECT_TRUE(heard.empty()) << c.what;
      EXPECT_TRUE(road->mesh()) << c.what;
      continue;
    }
    ASSERT_EQ(heard.size(), 1u) << c.what;
    EXPECT_EQ(heard[0], expected) << c.what;
    EXPECT_FALSE(road->mesh()) << c.what << ": a circuit that fails its check builds nothing";
    EXPECT_FALSE(road->enabled()) << c.what << ": and its colliders are off, not empty";
    // The circuit is still switched on, so this frame would let a repeated check report again.
    runtime->Frame(0.02);
    EXPECT_EQ(heard.size(), 1u) << c.what << ": reported once";
  }
}

TEST(RoadBuilderErrors, AMissingFileAndAMissingFieldAreNamed) {
  TempDir dir;
  WriteFile(dir / "scenes/a.json",
            R"({"objects": [{"name": "C", "components": [{"type": "Circuit", "circuit": "circuits/none.json"}]}]})");
  WriteFile(dir / "scenes/b.json", R"({"objects": [{"name": "C", "components": [{"type": "Circuit"}]}]})");
  auto runtime = MakeRuntime({dir.Path()});
  std::string error;
  EXPECT_FALSE(cr::SceneLoader::Load(runtime->context, "a", "scenes/a.json", error));
  EXPECT_NE(error.find("circuits/none.json"), std::string::npos) << error;
  EXPECT_FALSE(cr::SceneLoader::Load(runtime->context, "b", "scenes/b.json", error));
  EXPECT_NE(error.find("field 'circuit'"), std::string::npos) << error;
}

TEST(RoadBuilderErrors, ADeclaredCrossingIsAllowedWhenTheDecksClearEachOther) {
  // A figure of eight whose second pass runs over the first where they cross, declared or not, high or low.
  struct Case {
    int high;
    const char* crossings;
    const char* expected;  // "" loads
  };
  // A crossing is a stretch given in metres along the lap. By straight lines between the points,
  // the road reaches the crossing at about 71 m and again at about 540 m, so 480 to 760 takes in
  // the second pass. Declaring it is not enough: a gap of 7 m is accepted and one of 2 m is
  // refused.
  for (const Case& c : {Case{7, R"(, "crossings": [[480, 760]])", ""}, Case{7, "", "the road runs into itself at"},
                        Case{2, R"(, "crossings": [[480, 760]])", "crossings: the road passes over itself at"}}) {
    TempDir dir;
    WriteFile(dir / "circuits/eight.json", Eight(c.high, c.crossings));
    WriteFile(dir / "scenes/e.json",
              R"({"objects": [{"name": "C", "components": [{"type": "Circuit", "circuit": "circuits/eight.json"}]}]})");
    auto runtime = MakeRuntime({dir.Path()});
    std::string error;
    auto scene = cr::SceneLoader::Load(runtime->context, "e", "scenes/e.json", error);
    // An empty expected, whose first character is the terminator, means that the scene must load.
    EXPECT_EQ(static_cast<bool>(scene), *c.expected == 0) << c.high << c.crossings << ": " << error;
    if (*c.expected) {
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace crtest
