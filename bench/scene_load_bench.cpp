// How long reading, building and resolving a 2,000-object scene file takes (goal: 30 ms or less). The scene is
// generated: 100 prefab instances of 5 objects each with overrides, and 1,500 plain objects in groups, every
// object with a transform and a component holding numbers, a vector, a colour and references.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// BM_LoadScene2000Objects registers these fields by name, and MoverJson writes the same names as
// JSON keys, so a field added or renamed here has to change in all three places.
struct Mover : cr::Component {
  float speed = 0;
  int lane = 0;
  cr::Vector3 offset{0, 0, 0};
  cr::Color tint;
  cr::Ref<cr::GameObject> next;
  cr::Ref<Mover> leader;
};

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The index only varies the numbers: 7 gives speed 7.5 and lane 3, and 53 gives speed 3.5 and lane
// 1.
std::string MoverJson(int i, const std::string& next, const std::string& leader) {
  return R"({"type": "Mover", "speed": )" + std::to_string(i % 50) + ".5, \"lane\": " + std::to_string(i % 4) +
         R"(, "offset": [1, 2, 3], "tint": "#ff8800", "next": ")" + next + R"(", "leader": ")" + leader + "\"}";
}

// `children` is object text already joined with commas; when it is empty the "children" key is
// left out altogether.
std::string ObjectJson(const std::string& name, int i, const std::string& next, const std::string& leader,
                       const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(i) + R"(, 0, 1], "rotation": [0, )" +
         std::to_string(i % 360) + R"(, 0], "components": [)" + MoverJson(i, next, leader) + "]" +
         (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

// 100 instances x 5 objects + 150 groups x 10 objects = 2,000.
void WriteScene(const fs::path& root) {
  std::string parts;
  for (int p = 0; p < 4; ++p) parts += (p ? ", " : "") + ObjectJson("Part" + std::to_string(p), p, ".", ".");
  // The root and its four parts make the 5 objects of an instance. The file name matches the
  // "prefab" value written for the instances below.
  Write(root / "prefabs/Racer.json", ObjectJson("Racer", 0, "Part0", ".", parts));

  std::string objects;
  // Each entry can end in a comma because the groups always follow. The override points at Group0,
  // which stands later in the file than the racers.
  for (int r = 0; r < 100; ++r) {
    const std::string name = "Racer" + std::to_string(r);
    objects += R"({"prefab": "Racer", "name": ")" + name + R"(", "position": [)" + std::to_string(r) +
               R"(, 0, 0], "overrides": {"Part1": {"components": {"Mover": {"speed": 99, "next": "Group0"}}}}}, )";
  }
  for (int g = 0; g < 150; ++g) {
    const std::string group = "Group" + std::to_string(g);
    std::string children;
    // The items of a group refer to each other in a ring: Item0 names Item1, and Item8 wraps round
    // to Item0.
    for (int c = 0; c < 9; ++c)
      children += (c ? ", " : "") +
                  ObjectJson("Item" + std::to_string(c), c, group + "/Item" + std::to_string((c + 1) % 9), group);
    // With 150 groups and 100 racers the references wrap, so Group149 names Racer49.
    objects += (g ? ", " : "") + ObjectJson(group, g, "Racer" + std::to_string(g % 100), group, children);
  }
  Write(root / "scenes/big.json", "{\"objects\": [" + objects + "]}");
}

// The files are written and the type registered before the loop, so the timing covers the load
// alone.
void BM_LoadScene2000Objects(benchmark::State& state) {
  crtest::TempDir dir("cr-scene-bench");
  WriteScene(dir.Path());
  cr::RuntimeConfig config;
  config.assetRoots = {dir.Path()};
  config.echoLog = false;
  cr::Runtime runtime(std::move(config));
  runtime.types.Register<Mover>("Mover")
      .CR_FIELD(speed)
      .CR_FIELD(lane)
      .CR_FIELD(offset)
      .CR_FIELD(tint)
      .CR_FIELD(next)
      .CR_FIELD(leader);
  size_t objects = 0;
  for (auto _ : state) {
    std::string error;
    auto scene = cr::SceneLoader::Load(runtime, "Big", "scenes/big.json", error);
    if (!scene) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Counting and tearing down the scene stay outside the timing. The count restarts each round,
    // so the counter reports one scene's objects and not the sum over the iterations.
    state.PauseTiming();
    objects = 0;
    scene->ForEachObject([&](cr::GameObject&) { ++objects; });
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
