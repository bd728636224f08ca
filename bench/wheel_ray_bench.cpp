// A wheel's suspension ray on a real circuit: short rays straight down onto the road of circuit 5 (the
// longest built lap with the most elements) at points spread over the lap and across the road, as the
// wheels and hover rays of a race cast them every step, against every static collider the circuit makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "cr_build_paths.h"
#include "engine/physics/physics.h"
#include "engine/road/circuit.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "game/models/game_models.h"

namespace {

void BM_WheelRayOnCircuit(benchmark::State& state) {
  cr::Runtime runtime(cr::RuntimeConfig{{CR_SOURCE_ASSETS}, 1, false});
  RegisterGameModels(runtime.shapes);  // the circuit's scenery names the game's models
  const std::string text =
      R"({"objects": [{"name": "Track", "components": [{"type": "Circuit", "circuit": "circuits/circuit5.json"}]}]})";
  std::string error;
  cr::SceneLoader loader(runtime);
  if (!loader.ParseText(text, "bench", error)) return state.SkipWithError(error.c_str());
  auto built = loader.Build("Bench", error);
  if (!built) return state.SkipWithError(error.c_str());
  cr::Scene* scene = built.get();
  runtime.scenes.SetActiveScene(std::move(built));
  runtime.Frame(1.0 / 60);
  const auto* circuit = scene->FindPath("Track")->GetComponent<cr::Circuit>();
  std::vector<cr::Vector3> points;
  for (float d = 0; d < circuit->lap(); d += 3.7f) {
    const cr::road::RoadSample s = circuit->line()->At(d);
    for (float across : {-4.f, -1.f, 1.f, 4.f}) points.push_back(s.Across(across) + s.up * 0.9f);
  }
  auto& physics = scene->Service<cr::Physics>();
  size_t i = 0, hits = 0, rays = 0;
  for (auto _ : state) {
    auto hit = physics.Raycast(points[i], cr::Vector3(0, -1, 0), 1.4f);
    hits += hit.has_value();
    ++rays;
    i = (i + 1) % points.size();
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(rays);
}

}  // namespace

BENCHMARK(BM_WheelRayOnCircuit)->Unit(benchmark::kNanosecond);
