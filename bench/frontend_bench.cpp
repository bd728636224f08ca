// The front-end screens under a virtual X display with Mesa's llvmpipe at 1280x720: each scene's load to its
// first frame on screen (the first visit, which uploads its pictures, and later visits), and the median frame
// of the garage with its turntable. Reports only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "cr_build_paths.h"
#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/runtime.h"
#include "game/ads/admob.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/game_facts.h"
#include "game/state/global_vars.h"
#include "game/state/shared_globals.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The game's runtime in a 1280x720 window, with its behaviours and scene table.
struct Game {
  crbench::BenchWindow screen;
  std::unique_ptr<cr::Runtime> runtime;

  bool Open(std::string& why) {
    if (!screen.Open(why)) return false;
    ResetSharedGlobals();
    Admob::ResetForNewProcess();
    runtime = std::make_unique<cr::Runtime>(
        cr::RuntimeConfig{.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS}, .seed = 1, .echoLog = false});
    RegisterGameBehaviours(runtime->types);
    RegisterGameModels(runtime->shapes);
    if (!runtime->project.Load(std::string(CR_SOURCE_ASSETS) + "/project.json", why)) return false;
    runtime->scenes.SetSceneTable(runtime->project.scenes);
    if (!LoadGameFacts(std::string(CR_SOURCE_ASSETS) + "/" + kGameFactsAsset, why)) return false;
    return screen.Attach(*runtime, why);
  }
  bool Frame() {
    runtime->Frame(1.0 / 60);
    return screen.Draw(*runtime);
  }
  ~Game() {
    runtime.reset();
    Admob::ResetForNewProcess();
  }
};

const char* const kScenes[] = {"Inicio", "Menu",     "SelectMode",   "LevelSelect",
                               "Cars",   "Settings", "Achievements", "Loading"};

void BM_SceneLoadToFirstFrame(benchmark::State& state) {
  const char* name = kScenes[state.range(0)];
  state.SetLabel(name);
  Game g;
  std::string why;
  if (!g.Open(why)) return state.SkipWithError(why.c_str());
  std::vector<double> times;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!g.runtime->scenes.LoadNow(name, &why)) return state.SkipWithError(why.c_str());
    if (!g.Frame()) return state.SkipWithError(g.screen.renderer->error().c_str());
    times.push_back(Ms(start, Clock::now()));
  }
  state.counters["first_ms"] = times.front();
  state.counters["median_ms"] = Median(times);
}

void BM_GarageFrame(benchmark::State& state) {
  Game g;
  std::string why;
  if (!g.Open(why)) return state.SkipWithError(why.c_str());
  if (!g.runtime->scenes.LoadNow("Cars", &why)) return state.SkipWithError(why.c_str());
  for (int i = 0; i < 10; ++i) g.Frame();  // shaders, meshes and pictures go up on the first frames
  std::vector<double> frames;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!g.Frame()) return state.SkipWithError(g.screen.renderer->error().c_str());
    frames.push_back(Ms(start, Clock::now()));
  }
  state.counters["median_ms"] = Median(frames);
  state.counters["cores"] = std::thread::hardware_concurrency();
}

}  // namespace

BENCHMARK(BM_SceneLoadToFirstFrame)->DenseRange(0, 7)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GarageFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
