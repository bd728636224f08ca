// Drawing costs under a virtual X display with Mesa's llvmpipe at 1280x720: an empty frame (clear and
// present, the floor every other row is divided by), a race-sized synthetic scene (about 50,000 triangles
// of the game's procedural models, 30 UI elements, 5 vehicles with blob shadows), the real race scene on
// each circuit with the autopilot driving, and the real game's launch to its first frame on screen. Reports
// only; the frame rows end the run as one table. Set CR_RENDER_BENCH_SHOT=file.png to see the synthetic
// scene (CR_RENDER_BENCH_SHOT_DIR=dir for the circuits).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "bench/frame_sampler.h"
#include "cr_build_paths.h"
#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ai/autopilot.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/global_vars.h"
#include "game/state/shared_globals.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

using crbench::LoadAverage;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A race seen from behind the player: terrain, a winding road under the start arch, trees and rocks, the
// hover car and the four opponents (the game's own procedural models), and a HUD of 30 elements.
std::string RaceSceneJson() {
  using Json = nlohmann::json;
  Json objects = Json::array();
  objects.push_back({{"name", "Main Camera"},
                     {"position", {1.5, 3.2, -9}},
                     {"rotation", {12, 0, 0}},
                     {"components", {{{"type", "Camera"}, {"farClipPlane", 800}}}}});
  objects.push_back({{"name", "Sun"}, {"rotation", {42, -40, 0}}, {"components", {{{"type", "Light"}}}}});
  objects.push_back({{"name", "Air"}, {"components", {{{"type", "Environment"}}}}});
  objects.push_back({{"name", "Terrain"},
                     {"position", {0, -0.3, 100}},
                     {"components",
                      {{{"type", "ProceduralMesh"},
                        {"shape", "terrain"},
                        {"size", {600, 18, 600}},
                        {"flatRadius", 30},
                        {"segments", 128},
                        {"seed", 4}}}}});
  Json points = Json::array();
  for (int i = 0; i < 60; ++i) points.push_back({std::sin(i * 0.08) * 30 * (i / 40.0), 0, -30 + i * 8});
  objects.push_back(
      {{"name", "road"},
       {"components", {{{"type", "ProceduralMesh"}, {"shape", "ribbon"}, {"points", points}, {"width", 14}}}}});
  objects.push_back({{"name", "Arch"},
                     {"position", {0, 0, 14}},
                     {"components", {{{"type", "ProceduralMesh"}, {"shape", "start_arch"}, {"size", {18, 0, 0}}}}}});
  for (int i = 0; i < 120; ++i) {
    double z = -10 + (i * 53) % 400, side = i % 2 ? 1 : -1, x = side * (14 + (i * 37) % 60);
    objects.push_back({{"prefab", i % 3 ? "SceneryPineTree" : "SceneryTree"},
                       {"position", {x, 0, z}},
                       {"rotation", {0, (i * 71) % 360, 0}}});
  }
  for (int i = 0; i < 12; ++i)
    objects.push_back({{"prefab", "SceneryRock"}, {"position", {(i % 2 ? 1 : -1) * (12 + i * 1.5), 0, 20 + i * 15}}});
  const char* cars[] = {"VehicleHoverCar", "OpponentCar1", "OpponentCar2", "OpponentCar3", "OpponentCar4"};
  const double spots[5][3] = {{0, 0.5, 0}, {-3.5, 0, 8}, {3.5, 0, 10}, {-2.5, 0, 20}, {2.5, 0, 26}};
  // The opponents need a line of waypoints to load; their drivers stay off, so the cars stand.
  objects.push_back({{"name", "Line"},
                     {"children",
                      {{{"name", "A"}, {"position", {0, 0, 0}}},
                       {{"name", "B"}, {"position", {0, 0, 100}}},
                       {{"name", "C"}, {"position", {20, 0, 50}}}}}});
  for (int c = 0; c < 5; ++c) {
    Json car = {{"prefab", cars[c]}, {"name", cars[c]}};
    if (c > 0)
      car["overrides"] = {{"", {{"components", {{"WaypointDriver", {{"enabled", false}, {"waypoints", "Line"}}}}}}}};
    objects.push_back({{"name", std::string(cars[c]) + " root"},
                       {"position", {spots[c][0], spots[c][1], spots[c][2]}},
                       {"components", {{{"type", "BlobShadow"}}}},
                       {"children", {car}}});
  }
  Json hud = Json::array();
  for (int i = 0; i < 15; ++i) {
    Json label = {{"name", "Label"},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                    {{"type", "Text"},
                     {"text", i == 0 ? "2º" : "0:" + std::to_string(10 + i)},
                     {"fontSize", 18},
                     {"alignment", "MiddleCenter"},
                     {"color", {1, 1, 1, 1}}}}}};
    hud.push_back({{"name", "Panel"},
                   {"components",
                    {{{"type", "RectTransform"}, {"anchoredPosition", {-560 + 80 * i, 300}}, {"sizeDelta", {70, 50}}},
                     {{"type", "Image"}, {"color", {0.05, 0.06, 0.1, 0.7}}}}},
                   {"children", {label}}});
  }
  objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", hud}});
  return Json{{"objects", objects}}.dump();
}

struct Bench {
  crbench::BenchWindow screen;
  std::unique_ptr<cr::Runtime> runtime;
};

// The runtime knows the game's behaviours and models, as the game's own does.
bool Open(Bench& b, std::string& why) {
  if (!b.screen.Open(why)) return false;
  b.runtime = std::make_unique<cr::Runtime>(
      cr::RuntimeConfig{.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS}, .seed = 1, .echoLog = false});
  RegisterGameBehaviours(b.runtime->types);
  RegisterGameModels(b.runtime->shapes);
  return b.screen.Attach(*b.runtime, why);
}

void Shoot(Bench& b, const std::string& file) {
  std::string why;
  std::vector<unsigned char> pixels;
  b.screen.renderer->Render(b.runtime->activeScene(), b.runtime->device(), b.screen.width, b.screen.height, {});
  if (b.screen.renderer->ReadPixels(b.screen.width, b.screen.height, pixels))
    cr::WritePng(file, b.screen.width, b.screen.height, pixels, why);
}

// Times each iteration's draw and swap (under llvmpipe the draw calls do the vertex work and bin the
// triangles; the swap waits for the pixels); the game's own frame runs between them, untimed.
void MeasureFrames(benchmark::State& state, Bench& b, const std::string& name) {
  for (int i = 0; i < 5; ++i) {  // shaders compile and meshes upload on the first frames
    b.runtime->Frame(1.0 / 60);
    if (!b.screen.Draw(*b.runtime)) return state.SkipWithError(b.screen.renderer->error().c_str());
  }
  crbench::FrameSampler sampler;
  for (auto _ : state) {
    b.runtime->Frame(1.0 / 60);
    sampler.Begin();
    if (!b.screen.Draw(*b.runtime)) return state.SkipWithError(b.screen.renderer->error().c_str());
    sampler.End();
  }
  const cr::FrameStats& stats = b.screen.renderer->lastFrame();
  const crbench::FrameFigures f =
      sampler.Figures(name, static_cast<double>(stats.triangles), static_cast<double>(stats.drawCalls));
  crbench::FrameTable::Get().Add(f);
  state.counters["median_ms"] = f.medianMs;
  state.counters["p95_ms"] = f.p95Ms;
  state.counters["raster_cpu_ms"] = f.rasterCpuMs;
  state.counters["main_cpu_ms"] = f.mainCpuMs;
  state.counters["drawn_triangles"] = f.triangles;
  state.counters["draw_calls"] = f.drawCalls;
  state.counters["ui_quads"] = static_cast<double>(stats.uiQuads);
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["load"] = f.load;
}

// Clear and present with nothing to draw: the floor of every frame on this machine at this moment.
void BM_EmptyFrame(benchmark::State& state) {
  Bench b;
  std::string why;
  if (!Open(b, why)) return state.SkipWithError(why.c_str());
  MeasureFrames(state, b, "empty frame");
}

void BM_RaceFrame(benchmark::State& state) {
  Bench b;
  std::string why;
  if (!Open(b, why)) return state.SkipWithError(why.c_str());
  cr::SceneLoader loader(b.runtime->context);
  std::unique_ptr<cr::Scene> scene;
  if (loader.ParseText(RaceSceneJson(), "bench race", why)) scene = loader.Build("Race", why);
  if (!scene) return state.SkipWithError(why.c_str());
  b.runtime->scenes.SetActiveScene(std::move(scene));  // the procedural meshes are built as it wakes
  size_t sceneTriangles = 0;
  b.runtime->activeScene()->ForEachObject([&](cr::GameObject& o) {
    for (auto* r : o.GetComponents<cr::MeshRenderer>())
      if (r->mesh) sceneTriangles += r->mesh->TriangleCount();
  });
  b.runtime->Frame(1.0 / 60);
  if (const char* shot = std::getenv("CR_RENDER_BENCH_SHOT")) Shoot(b, shot);
  MeasureFrames(state, b, "synthetic race");
  state.counters["scene_triangles"] = static_cast<double>(sceneTriangles);
}

// The race on `circuit` past its countdown: the player's hover car on the autopilot, the opponents on their
// drivers, the HUD. False with `why` when the game's scene cannot be had.
bool OpenCircuit(Bench& b, int circuit, std::shared_ptr<cr::Autopilot>& autopilot, std::string& why) {
  if (!Open(b, why)) return false;
  ResetSharedGlobals();
  GlobalVars::circuito = circuit;
  cr::Runtime& rt = *b.runtime;
  if (!rt.project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", why)) return false;
  rt.scenes.SetSceneTable(rt.project.scenes);
  if (!rt.scenes.LoadNow("Level1", &why)) return false;
  autopilot = cr::Autopilot::Install(rt.context, rt.frameEndHooks);
  autopilot->SetOn(true);
  for (int i = 0; i < 4 * 60; ++i) rt.Frame(1.0 / 60);  // through the countdown, undrawn
  return true;
}

// The race scene on circuit N as the player sees it; timing starts once the countdown is over.
void BM_CircuitFrame(benchmark::State& state) {
  const int circuit = static_cast<int>(state.range(0));
  Bench b;
  std::string why;
  std::shared_ptr<cr::Autopilot> autopilot;
  if (!OpenCircuit(b, circuit, autopilot, why)) return state.SkipWithError(why.c_str());
  cr::Runtime& rt = *b.runtime;
  if (const char* dir = std::getenv("CR_RENDER_BENCH_SHOT_DIR")) {
    b.screen.Draw(rt);
    Shoot(b, std::string(dir) + "/circuit" + std::to_string(circuit) + ".png");
  }
  MeasureFrames(state, b, "circuit " + std::to_string(circuit));
  ResetSharedGlobals();
}

// What each part of circuit N's frame costs: the same game frame drawn five ways in turn (nothing, all of it,
// without the UI, without the sky, at the low graphics level), so the machine's load falls alike on each.
void BM_CircuitParts(benchmark::State& state) {
  const int circuit = static_cast<int>(state.range(0));
  Bench b;
  std::string why;
  std::shared_ptr<cr::Autopilot> autopilot;
  if (!OpenCircuit(b, circuit, autopilot, why)) return state.SkipWithError(why.c_str());
  const cr::GraphicsLevel high = cr::GraphicsQuality::Levels().front(), low = cr::GraphicsQuality::Levels().back();
  struct Part {
    std::string name;
    cr::RenderPasses passes;
    cr::GraphicsLevel level;
    crbench::FrameSampler sampler;
    cr::FrameStats stats;
  };
  std::vector<Part> parts = {{"empty", {false, false, false}, high, {}, {}},
                             {"whole frame", {}, high, {}, {}},
                             {"without UI", {true, true, false}, high, {}, {}},
                             {"without sky", {true, false, true}, high, {}, {}},
                             {"at low (scale 0.5)", {}, low, {}, {}}};
  cr::Renderer& renderer = *b.screen.renderer;
  auto draw = [&](Part& p) {
    renderer.SetPasses(p.passes);
    const bool ok = b.screen.Draw(*b.runtime, p.level);
    p.stats = renderer.lastFrame();
    return ok;
  };
  for (int i = 0; i < 3; ++i)
    for (Part& p : parts)
      if (!draw(p)) return state.SkipWithError(renderer.error().c_str());
  for (auto _ : state) {
    b.runtime->Frame(1.0 / 60);
    for (Part& p : parts) {
      p.sampler.Begin();
      if (!draw(p)) return state.SkipWithError(renderer.error().c_str());
      p.sampler.End();
    }
  }
  renderer.SetPasses({});
  const std::string prefix = "circuit " + std::to_string(circuit) + " parts: ";
  const double empty = parts.front().sampler.Figures("", 0, 0).medianMs;
  for (const Part& p : parts) {
    crbench::FrameFigures f = p.sampler.Figures(prefix + p.name, static_cast<double>(p.stats.triangles),
                                                static_cast<double>(p.stats.drawCalls));
    f.emptyMs = empty;
    crbench::FrameTable::Get().Add(f);
    state.counters[p.name == "whole frame" ? "whole_ms" : p.name.substr(0, p.name.find(' ')) + "_ms"] = f.medianMs;
  }
  state.counters["load"] = LoadAverage();
  ResetSharedGlobals();
}

// Runs the game binary next to this benchmark and waits for its "first frame on screen" line.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "circuitrush";
  if (!std::filesystem::exists(game)) return state.SkipWithError("the circuitrush binary is not built");
  // A home of its own: the run never touches the real save or settings.
  const crtest::TempDir homeDir("cr-bench");
  const std::string home = homeDir.Path().string();
  const std::string save = home + "/save.db", homeVar = "HOME=" + home, dataVar = "XDG_DATA_HOME=" + home,
                    configVar = "XDG_CONFIG_HOME=" + home, display = "DISPLAY=" + crbench::Display();
  std::vector<double> launches, reported;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) return state.SkipWithError("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {game.c_str(), "--frames", "1", "--offline", "--save", save.c_str(), nullptr};
    const char* envp[] = {display.c_str(), homeVar.c_str(), dataVar.c_str(), configVar.c_str(), nullptr};
    pid_t pid = -1;
    Clock::time_point start = Clock::now();
    int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                         const_cast<char* const*>(envp));
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      return state.SkipWithError("cannot start circuitrush");
    }
    std::string err;
    double seen = -1;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char buf[512];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      err.append(buf, static_cast<size_t>(n));
      size_t at = err.find("first frame on screen ");
      if (seen < 0 && at != std::string::npos) {
        seen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        reported.push_back(std::atof(err.c_str() + at + 22));
      }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seen < 0) return state.SkipWithError(("no first frame: " + err).c_str());
    launches.push_back(seen);
  }
  state.counters["median_ms"] = Median(launches);
  state.counters["in_game_ms"] = Median(reported);
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["load"] = LoadAverage();
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitFrame)->DenseRange(0, 5)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitParts)->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);
