// The race scene with its six circuits: "Level1" loaded headless to its first frame (goal: 100 ms or less),
// a headless race on the busiest circuits (goal: 1000 times real time or faster) and the rendered race frame
// on them at 1280x720 under a private Xvfb (goal: 8 ms median or less). Only the chosen circuit is active,
// so only it is drawn and stepped. Circuit 4 has the two trap sections, circuit 5 the most moving elements.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/bench_window.h"
#include "cr_build_paths.h"
#include "engine/ai/autopilot.h"
#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/global_vars.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::unique_ptr<cr::Runtime> GameRuntime(std::string& error) {
  auto runtime = std::make_unique<cr::Runtime>(
      cr::RuntimeConfig{.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS}, .seed = 1, .echoLog = false});
  RegisterGameBehaviours(runtime->types);
  RegisterGameModels(runtime->shapes);
  if (!runtime->project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", error)) return nullptr;
  GlobalVars::sound = false;
  return runtime;
}

// Loads the race scene with circuit `n` the active one, as the race controller leaves it.
bool LoadRace(cr::Runtime& runtime, int n, std::string& error) {
  GlobalVars::circuito = n;  // the race canvas switches the chosen circuit on when the scene wakes
  auto scene = cr::SceneLoader::Load(runtime.context, "Level1", "scenes/level1.json", error);
  if (!scene) return false;
  for (int k = 0; k < 6; ++k)
    if (cr::GameObject* c = scene->FindPath("Circuit" + std::to_string(k))) c->SetActive(k == n);
  runtime.scenes.SetActiveScene(std::move(scene));
  return true;
}

void BM_Level1LoadSixCircuits(benchmark::State& state) {
  std::string error;
  auto runtime = GameRuntime(error);
  if (!runtime) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    auto scene = cr::SceneLoader::Load(runtime->context, "Level1", "scenes/level1.json", error);
    if (!scene) return state.SkipWithError(error.c_str());
    runtime->scenes.SetActiveScene(std::move(scene));
    runtime->Frame(kFrame);
  }
}

// One iteration: 60 s of race on circuit `range(0)` from the green light, the autopilot driving the player.
void BM_RaceThroughput(benchmark::State& state) {
  std::string error;
  auto runtime = GameRuntime(error);
  if (!runtime) return state.SkipWithError(error.c_str());
  auto autopilot = cr::Autopilot::Install(runtime->context, runtime->frameEndHooks);
  autopilot->SetOn(true);
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadRace(*runtime, static_cast<int>(state.range(0)), error)) return state.SkipWithError(error.c_str());
    runtime->Frame(kFrame);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 60 * 60; ++i) runtime->Frame(kFrame);
    wall += Ms(start, Clock::now()) / 1000;
    simulated += 60;
  }
  state.counters["times_real_time"] = simulated / wall;
}

// One iteration: a race frame on circuit `range(0)` (game step and render at 1280x720), 20 s into the race;
// the game and physics part of it reported on its own.
void BM_RenderedRaceFrame(benchmark::State& state) {
  std::string error;
  crbench::BenchWindow screen;
  if (!screen.Open(error)) return state.SkipWithError(error.c_str());
  auto runtime = GameRuntime(error);
  if (!runtime) return state.SkipWithError(error.c_str());
  if (!screen.Attach(*runtime, error)) return state.SkipWithError(error.c_str());
  auto autopilot = cr::Autopilot::Install(runtime->context, runtime->frameEndHooks);
  autopilot->SetOn(true);
  if (!LoadRace(*runtime, static_cast<int>(state.range(0)), error)) return state.SkipWithError(error.c_str());
  for (int i = 0; i < 20 * 60; ++i) runtime->Frame(kFrame);  // the field spread out, the elements moving
  std::vector<double> frames, game;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    runtime->Frame(kFrame);
    const Clock::time_point stepped = Clock::now();
    if (!screen.Draw(*runtime)) return state.SkipWithError(screen.renderer->error().c_str());
    frames.push_back(Ms(start, Clock::now()));
    game.push_back(Ms(start, stepped));
  }
  std::sort(frames.begin(), frames.end());
  std::sort(game.begin(), game.end());
  state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
  state.counters["game_and_physics_median_ms"] = game.empty() ? 0 : game[game.size() / 2];
  state.counters["draw_calls"] = screen.renderer->lastFrame().drawCalls;
  state.counters["triangles"] = static_cast<double>(screen.renderer->lastFrame().triangles);
}

}  // namespace

BENCHMARK(BM_Level1LoadSixCircuits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceThroughput)->Arg(0)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderedRaceFrame)->Arg(0)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(300);
