// The road builder: circuit 0 generated from its data with its colliders ready (goal for the whole race scene:
// load to first frame in 100 ms or less, with six circuits), and the race scene "Level1" from its file to its
// first rendered frame at 1280x720 under a private Xvfb. Reports the triangles it makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_window.h"
#include "cr_build_paths.h"
#include "engine/device/window_device.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/global_vars.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void CountTriangles(cr::Scene& scene, benchmark::State& state) {
  size_t drawn = 0, collided = 0;
  scene.ForEachObject([&](cr::GameObject& o) {
    for (auto* r : o.GetComponents<cr::MeshRenderer>())
      if (r->mesh) drawn += r->mesh->TriangleCount();
    for (auto* c : o.GetComponents<cr::MeshCollider>())
      if (c->mesh()) collided += c->mesh()->TriangleCount();
    if (o.parent() && o.parent()->name == "Circuit0")
      if (auto* r = o.GetComponent<cr::MeshRenderer>(); r && r->mesh)
        state.counters[o.name + "_triangles"] = static_cast<double>(r->mesh->TriangleCount());
  });
  state.counters["drawn_triangles"] = static_cast<double>(drawn);
  state.counters["collider_triangles"] = static_cast<double>(collided);
}

// Circuit 0 alone: data read, meshes, triggers, waypoints, then the first physics step, which builds the
// colliders' trees.
void BM_Circuit0Build(benchmark::State& state) {
  cr::Runtime runtime(cr::RuntimeConfig{.assetRoots = {CR_SOURCE_ASSETS}, .seed = 1, .echoLog = false});
  RegisterGameModels(runtime.shapes);
  const std::string scene =
      R"({"objects": [{"name": "Circuit0", "components": [{"type": "Circuit", "circuit": "circuits/circuit0.json"}]}]})";
  for (auto _ : state) {
    std::string error;
    cr::SceneLoader loader(runtime.context);
    if (!loader.ParseText(scene, "bench", error)) return state.SkipWithError(error.c_str());
    auto built = loader.Build("Bench", error);
    if (!built) return state.SkipWithError(error.c_str());
    runtime.scenes.SetActiveScene(std::move(built));
    runtime.Frame(1.0 / 60);
  }
  CountTriangles(*runtime.activeScene(), state);
}

// "Level1" from its file to its first frame on screen: parse, build (the circuit generated), wake, one frame
// of game and physics, the first render (meshes uploaded) and the swap.
void BM_Level1LoadToFirstFrame(benchmark::State& state) {
  GlobalVars::sound = false;
  std::string why;
  crbench::BenchWindow screen;
  if (!screen.Open(why)) return state.SkipWithError(why.c_str());
  cr::Runtime runtime(
      cr::RuntimeConfig{.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS}, .seed = 1, .echoLog = false});
  RegisterGameBehaviours(runtime.types);
  RegisterGameModels(runtime.shapes);
  if (!runtime.project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", why))
    return state.SkipWithError(why.c_str());
  if (!screen.Attach(runtime, why)) return state.SkipWithError(why.c_str());
  double build = 0, wake = 0, draw = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto scene = cr::SceneLoader::Load(runtime.context, "Level1", "scenes/level1.json", why);
    if (!scene) return state.SkipWithError(why.c_str());
    const Clock::time_point built = Clock::now();
    runtime.scenes.SetActiveScene(std::move(scene));
    runtime.Frame(1.0 / 60);
    const Clock::time_point woken = Clock::now();
    if (!screen.Draw(runtime)) return state.SkipWithError(screen.renderer->error().c_str());
    const Clock::time_point shown = Clock::now();
    build += Ms(start, built);
    wake += Ms(built, woken);
    draw += Ms(woken, shown);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build / n;
  state.counters["wake_and_step_ms"] = wake / n;
  state.counters["first_render_ms"] = draw / n;
  state.counters["draw_calls"] = screen.renderer->lastFrame().drawCalls;
  CountTriangles(*runtime.activeScene(), state);
}

}  // namespace

BENCHMARK(BM_Circuit0Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1LoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
