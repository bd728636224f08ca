// The land's collider on the game's six circuits: it covers everything just outside the walls (a car thrown
// over one comes down on land, not through a hole beside the road), and nowhere does it rise over the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "cr_build_paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/road/centre_line.h"
#include "engine/road/circuit.h"
#include "engine/road/circuit_data.h"
#include "engine/road/ground.h"
#include "engine/road/nearest_sample.h"
#include "engine/road/road_meshes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace crtest {
namespace {

using cr::Vector3;

// One of the game's circuits with its land, in the circuit's own space.
struct Built {
  cr::road::CircuitData data;
  cr::road::CentreLine line;
  cr::Mesh land;
};

Built Build(int circuit) {
  Built b;
  const std::string file = "circuits/circuit" + std::to_string(circuit) + ".json";
  std::ifstream in(std::string(CR_SOURCE_ASSETS) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!cr::road::ParseCircuit(text.str(), file, b.data, error) || !cr::road::BuildCentreLine(b.data, b.line, error))
    throw std::runtime_error(error);
  const cr::road::Ground ground(b.data, b.line);
  // The reach the circuit gives it.
  b.land = ground.Collider(b.data.width * 0.5f + b.data.verge + 25);
  return b;
}

// The land's triangles sorted into 4 m squares in plan, to ask what lies straight under a point.
class LandIndex {
 public:
  explicit LandIndex(const cr::Mesh& m) : m_(m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
      for (size_t k = 0; k < 3; ++k) {
        const Vector3& p = m.positions[m.indices[t + k]];
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
      }
      for (int ix = Cell(x0); ix <= Cell(x1); ++ix)
        for (int iz = Cell(z0); iz <= Cell(z1); ++iz) cells_[{ix, iz}].push_back(t);
    }
  }
  // The highest land straight above or below (x, z), if any.
  std::optional<float> HeightAt(float x, float z) const {
    auto it = cells_.find({Cell(x), Cell(z)});
    if (it == cells_.end()) return std::nullopt;
    std::optional<float> best;
    for (size_t t : it->second) {
      const Vector3& a = m_.positions[m_.indices[t]];
      const Vector3& b = m_.positions[m_.indices[t + 1]];
      const Vector3& c = m_.positions[m_.indices[t + 2]];
      const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
      if (std::fabs(det) < 1e-9f) continue;
      const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
      const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
      constexpr float kSlack = -1e-4f;  // a point on an edge shared by two triangles is under both
      if (u < kSlack || v < kSlack || u + v > 1 - kSlack) continue;
      const float y = a.y + (b.y - a.y) * u + (c.y - a.y) * v;
      best = best ? std::max(*best, y) : y;
    }
    return best;
  }

 private:
  static int Cell(float v) { return static_cast<int>(std::floor(v / 4)); }
  const cr::Mesh& m_;
  std::map<std::pair<int, int>, std::vector<size_t>> cells_;
};

Vector3 FlatRight(const cr::road::RoadSample& s) { return glm::normalize(Vector3(s.right.x, 0, s.right.z)); }

bool InCrossing(const cr::road::CircuitData& data, float d) {
  for (const auto& [from, to] : data.crossings)
    if (from <= to ? (d >= from && d <= to) : (d >= from || d <= to)) return true;
  return false;
}

// Wherever the road's surface is (its width and verges, every section, bridges too, and halfway between
// sections as its collider runs), the land lies under it.
TEST(GroundCollider, NeverRisesOverTheRoadOnAnyCircuit) {
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE("circuit " + std::to_string(c));
    const Built b = Build(c);
    const LandIndex land(b.land);
    const auto& s = b.line.samples;
    float worst = -1e9f;  // the land's greatest height over the road
    std::string where;
    for (size_t i = 0; i < s.size(); ++i) {
      const cr::road::RoadSample& r0 = s[i];
      const cr::road::RoadSample& r1 = s[(i + 1) % s.size()];
      const float edge = cr::road::BarrierOffset(b.data, r0);
      for (float u : {0.f, 0.5f})
        for (float a = -edge; a <= edge + 1e-3f; a += 0.5f) {
          const Vector3 p = r0.Across(a) * (1 - u) + r1.Across(a) * u;
          const auto h = land.HeightAt(p.x, p.z);
          if (h && *h - p.y > worst) {
            worst = *h - p.y;
            where = std::to_string(r0.distance) + " m along, " + std::to_string(a) + " m across";
          }
        }
    }
    EXPECT_LT(worst, -0.02f) << where;
  }
}

// Just outside every wall, and on out past the first whole cell of land, a car has land under it; the only
// places left out are those nearer another part of the road (a hairpin's other side, where the land is cut
// for that part) and the bridges, which the land does not follow.
TEST(GroundCollider, CoversTheLandJustOutsideEveryWallOnEveryCircuit) {
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE("circuit " + std::to_string(c));
    const Built b = Build(c);
    const LandIndex land(b.land);
    const auto& s = b.line.samples;
    std::vector<Vector3> plan;
    for (const auto& r : s) plan.push_back({r.position.x, 0, r.position.z});
    cr::road::NearestSample nearest;
    nearest.Build(plan);
    int holes = 0, checked = 0;
    std::string first;
    for (size_t i = 0; i < s.size(); ++i) {
      const cr::road::RoadSample& r = s[i];
      if (InCrossing(b.data, r.distance)) continue;
      const float face = cr::road::BarrierOffset(b.data, r) + b.data.barrierThickness;
      for (int side : {-1, 1})
        for (float o = face + 0.05f; o < face + 1.5f * b.data.groundCell; o += 0.25f) {
          const Vector3 q = r.position + FlatRight(r) * (static_cast<float>(side) * o);
          const int j = nearest.Find({q.x, 0, q.z});
          float apart = std::fabs(s[static_cast<size_t>(j)].distance - r.distance);
          apart = std::min(apart, b.line.lap - apart);
          if (apart > o + 5 || InCrossing(b.data, s[static_cast<size_t>(j)].distance)) continue;
          ++checked;
          if (land.HeightAt(q.x, q.z)) continue;
          if (holes++ == 0) first = std::to_string(r.distance) + " m along, " + std::to_string(side * o) + " m across";
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(holes, 0) << "first at " << first;
  }
}

// The same in the physics: a car-sized body let go just over the land a metre outside a wall, all round each
// circuit on both sides, comes to rest on the land instead of falling through beside the road.
TEST(GroundCollider, ABodyDroppedJustOutsideAWallLandsOnEveryCircuit) {
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE("circuit " + std::to_string(c));
    // The circuit as the game has it, less its scenery (whose models are the game's, not the engine's).
    const std::string file = "circuits/circuit" + std::to_string(c) + ".json";
    nlohmann::json circuit = nlohmann::json::parse(ReadBytes(std::filesystem::path(CR_SOURCE_ASSETS) / file));
    circuit.erase("scenery");
    TempDir dir("cr-ground");
    WriteFile(dir / file, circuit.dump());
    WriteFile(dir / "scenes/drop.json",
              R"({"objects": [{"name": "Track", "components": [{"type": "Circuit", "circuit": ")" + file + R"("}]}]})");
    TestWorld world({.assetRoots = {dir.Path()}});
    ASSERT_EQ(world.Load("scenes/drop.json"), "");
    world.Steps(1);  // the circuit makes its meshes
    const Built b = Build(c);
    const cr::road::Ground ground(b.data, b.line);
    const auto& s = b.line.samples;
    struct Drop {
      cr::GameObject* body;
      float land;
      std::string where;
    };
    std::vector<Drop> drops;
    for (int n = 0; n < 16; ++n) {
      const cr::road::RoadSample& r = s[s.size() * static_cast<size_t>(n) / 16];
      if (InCrossing(b.data, r.distance)) continue;
      for (int side : {-1, 1}) {
        const float o = cr::road::BarrierOffset(b.data, r) + b.data.barrierThickness + 1;
        const Vector3 q = r.position + FlatRight(r) * (static_cast<float>(side) * o);
        const float h = ground.HeightAt(q.x, q.z);  // the drawn land
        cr::GameObject& o3 = world.Create("Drop", {q.x, h + 1.5f, q.z});
        o3.transform().SetRotation(cr::LookRotation(r.forward));
        o3.AddComponent<cr::BoxCollider>().SetSize({1.8f, 1.2f, 4});
        o3.AddComponent<cr::Rigidbody>().SetMass(1000);
        drops.push_back({&o3, h, std::to_string(r.distance) + " m along, " + std::to_string(side * o) + " m across"});
      }
    }
    world.Seconds(2);
    for (const Drop& d : drops) {
      const float y = d.body->transform().position().y;
      EXPECT_GT(y, d.land - 1.5f) << d.where;
      EXPECT_GT(d.body->GetComponent<cr::Rigidbody>()->velocity().y, -2.f) << d.where;
    }
  }
}

}  // namespace
}  // namespace crtest
