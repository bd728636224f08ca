/*
 * Checks a circuit's scenery list and builds it into one merged mesh. CheckScenery adds up copies
 * and triangles without placing anything, and it has to run first because BuildScenery applies no
 * size limits of its own. Items with a place stand at one spot along the lap, found by
 * ResolvePlace; the others are scattered beside the road by a generator seeded from the item, with
 * Ground giving land heights and distances to the road. Failures return false with a message
 * naming the data file and the entry at fault.
 */
#include "engine/road/scenery.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "engine/render/procedural/mesh_builder.h"
#include "engine/render/procedural/shapes.h"
#include "engine/road/road_meshes.h"

namespace cr::road {

namespace {

constexpr int kVariants = 4;  // differently seeded models a scattered item picks from

std::string Text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Heading in degrees from +z towards +x, ignoring slope: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float Yaw(const Vector3& f) { return std::atan2(f.x, f.z) * Mathf::Rad2Deg; }

}  // namespace

bool ResolvePlace(const CircuitData& data, const CentreLine& line, const Place& place, float& distance,
                  std::string& error) {
  std::string path = place.path;
  if (const auto* name = std::get_if<std::string>(&place.value)) {
    const auto it = std::find_if(data.marks.begin(), data.marks.end(), [&](const auto& m) { return m.first == *name; });
    if (it == data.marks.end()) {
      error = data.file + ": " + place.path + ": no mark '" + *name + "' in 'marks'";
      return false;
    }
    distance = it->second;
    // A range error below then points at the mark's own entry, where the number is written, and
    // not at the item using it.
    path = "marks." + *name;
  } else {
    distance = std::get<float>(place.value);
  }
  // The lap's end is the start again, so it is excluded: on a 1000 m lap 999 passes and 1000
  // fails.
  if (distance < 0 || distance >= line.lap) {
    error = data.file + ": " + path + ": " + Text(distance) + " m is outside the lap (0 to " + Text(line.lap) + " m)";
    return false;
  }
  return true;
}

size_t ModelCounts::Triangles(const procedural::ShapeCatalogue& shapes, const std::string& shape, const Vector3& size) {
  // Sizes match by exact bits, so 0 and -0 count as different keys and merely cost a second build.
  const std::array<uint32_t, 3> bits = {std::bit_cast<uint32_t>(size.x), std::bit_cast<uint32_t>(size.y),
                                        std::bit_cast<uint32_t>(size.z)};
  auto [it, fresh] = known_.try_emplace({shape, bits}, 0);
  if (fresh) {
    procedural::ShapeParams params;
    params.size = size;
    std::string e;
    it->second = shapes.Build(shape, params, e).TriangleCount();
  }
  return it->second;
}

bool CheckScenery(const CircuitData& data, const CentreLine& line, const procedural::ShapeCatalogue& shapes,
                  ModelCounts& counts, std::string& error) {
  // The merged mesh grows with every copy of every model: its size is bounded here, before anything is built,
  // from one build of each model.
  size_t copies = 0, triangles = 0;
  for (const SceneryItem& item : data.scenery) {
    const procedural::ShapeInfo* shape = shapes.Find(item.shape);
    if (!shape || item.shape == "ribbon" || item.shape == "terrain") {
      error = data.file + ": " + item.path + ".shape: unknown model '" + item.shape + "' (models: " + shapes.Names() +
              ", except ribbon and terrain)";
      return false;
    }
    float d = 0;
    // Only the check counts here; the resolved distance is not used.
    if (item.at && !ResolvePlace(data, line, *item.at, d, error)) return false;
    Vector3 size(0);
    if (item.shape == "start_arch") size = {data.width + 2 * (data.verge + data.barrierThickness) + 0.6f, 0, 0};
    // A scattered item is charged its full count, though BuildScenery may place fewer, so the
    // totals are an upper bound on copies.
    const size_t n = item.at ? 1 : static_cast<size_t>(item.count);
    copies += n;
    triangles += n * counts.Triangles(shapes, item.shape, size);
    if (copies > kMaxSceneryCopies) {
      error = data.file + ": " + item.path + ": the scenery would hold more than " + std::to_string(kMaxSceneryCopies) +
              " models in all";
      return false;
    }
    if (triangles > kMaxSceneryTriangles) {
      error = data.file + ": " + item.path + ": the scenery would hold " + std::to_string(triangles) +
              " triangles by here, more than the " + std::to_string(kMaxSceneryTriangles) + " a circuit may have";
      return false;
    }
  }
  return true;
}

bool BuildScenery(const CircuitData& data, const CentreLine& line, const Ground& ground,
                  const procedural::ShapeCatalogue& shapes, Mesh& out, std::string& error) {
  out = Mesh{};
  out.name = "scenery";
  float widest = 0;
  // The farthest any wall's outer face stands from the centre over the whole lap, used below to
  // keep scattered copies off every stretch.
  for (const auto& s : line.samples) widest = std::max(widest, BarrierOffset(data, s) + data.barrierThickness);
  for (const SceneryItem& item : data.scenery) {
    const procedural::ShapeInfo* shape = shapes.Find(item.shape);
    if (!shape || item.shape == "ribbon" || item.shape == "terrain") {
      error = data.file + ": " + item.path + ".shape: unknown model '" + item.shape + "' (models: " + shapes.Names() +
              ", except ribbon and terrain)";
      return false;
    }
    procedural::ShapeParams params;
    params.color = item.color;
    params.color2 = item.color2;
    if (item.at) {
      float d = 0;
      if (!ResolvePlace(data, line, *item.at, d, error)) return false;
      const RoadSample s = line.At(d);
      float across = item.across;
      if (item.shape == "start_arch") {
        // Spans the road, verges and walls at this section with 0.6 m over: half width 5, verge 2
        // and wall 0.5 give 15.6 m.
        params.size = {2 * (BarrierOffset(data, s) + data.barrierThickness) + 0.6f, 0, 0};
        across = 0;
      }
      std::string e;
      const Mesh model = shapes.Build(item.shape, params, e);
      if (!e.empty()) {
        error = data.file + ": " + item.path + ": " + e;
        return false;
      }
      Vector3 at = s.Across(across);
      // Up to the walls' inner faces an item keeps the road surface's height; beyond them it
      // stands on the land.
      if (std::fabs(across) > BarrierOffset(data, s)) at.y = ground.HeightAt(at.x, at.z);
      out.Append(model, PartTransform(at, {0, Yaw(s.forward) + item.turn, 0}));
      continue;
    }
    // Scattered: a few seeded variants, each copy on the land beside the road and clear of every part of it.
    std::vector<Mesh> variants;
    for (int v = 0; v < kVariants; ++v) {
      // Any 32-bit seed: the arithmetic wraps, unsigned, instead of overflowing.
      params.seed = static_cast<int>(static_cast<uint32_t>(item.seed) * kVariants + static_cast<uint32_t>(v));
      std::string e;
      variants.push_back(shapes.Build(item.shape, params, e));
      if (!e.empty()) {
        error = data.file + ": " + item.path + ": " + e;
        return false;
      }
    }
    // Each item has its own generator, so editing one does not move another's copies. Adding,
    // removing or reordering draws in the loop below shifts the copies that follow.
    std::mt19937 rng(static_cast<uint32_t>(item.seed) * 7919u + 17u);
    std::uniform_real_distribution<float> unit(0, 1);
    const float lo = item.between ? item.between->x : 0.f;
    float hi = item.between ? item.between->y : line.lap;
    // A stretch may cross the start: 900 to 100 on a 1000 m lap becomes 900 to 1100, so At is
    // asked for distances past the lap. Equal ends mean a full lap.
    if (hi <= lo) hi += line.lap;
    // Half the first variant's x extent, taken as at least 1 m, at the largest scale: a 3 m model
    // with scaleMax 1.5 gives 2.25 m.
    const float radius = std::max(1.f, variants[0].BoundsMax().x - variants[0].BoundsMin().x) * 0.5f * item.scaleMax;
    int placed = 0;
    // Rejected spots use up attempts, so a crowded circuit ends with fewer copies and the loop
    // still stops: a count of 10 allows 80 tries.
    for (int attempt = 0; placed < item.count && attempt < item.count * 8; ++attempt) {
      const RoadSample s = line.At(lo + (hi - lo) * unit(rng));
      const float side = unit(rng) < 0.5f ? -1.f : 1.f;
      const float beyond = item.from + (item.to - item.from) * unit(rng);
      const Vector3 flat = glm::normalize(Vector3(s.right.x, 0, s.right.z));
      Vector3 at = s.position + flat * (side * (BarrierOffset(data, s) + data.barrierThickness + beyond + radius));
      if (ground.RoadDistance(at.x, at.z) < widest + radius * 0.5f) continue;  // on or against another stretch
      at.y = ground.HeightAt(at.x, at.z) - 0.15f;
      // The height is already sunk by 0.15 m, so land must rise at least 0.35 m above the water
      // for anything but a rock.
      if (data.waterLevel && at.y < *data.waterLevel + 0.2f && item.shape != "rock") continue;
      const float scale = item.scaleMin + (item.scaleMax - item.scaleMin) * unit(rng);
      // Chosen by copies placed, not by attempts, so the variants take even turns.
      const Mesh& model = variants[static_cast<size_t>(placed) % kVariants];
      out.Append(model, PartTransform(at, {0, 360 * unit(rng), 0}, Vector3(scale)));
      ++placed;
    }
  }
  return true;
}

}  // namespace cr::road
