// A headless race on circuit 0 ("Level1"): the player's vehicle on the autopilot and the four opponents on
// their waypoint drivers, everything the frame loop runs (behaviours, physics, AI, routines). Goal: 1000
// simulated seconds per wall second or more.
// - BM_HeadlessRace: in this process, 90 s of racing after the start, 1/60 s frames as --headless runs them.
// - BM_HeadlessRaceProcess: the game binary itself, `--headless --scene Level1 --autopilot --seconds 90`,
//   load and exit included.
// - BM_RaceToResultPanel: the game binary racing a whole race with its rules, from the scene's creation to the
//   result panel (the opponents finish too), with the process's peak memory.
// - BM_RacesInParallel: that race in one process per core at once, the way a batch of races is run (never
//   threads inside the physics): races per second for the whole machine.
// - BM_StartAndExit: the game binary loading Level1 and ending two frames after the race scene is live: what
//   every race pays on top of its frames (goal: 20 ms), with the process's CPU time and peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cr_build_paths.h"
#include "engine/ai/autopilot.h"
#include "engine/runtime.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/shared_globals.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kRaceSeconds = 90;

// A folder of the game's own for a run of the binary: its HOME, data and config folders, so the run never
// touches the real save or settings, and the script that races Level1 to the result panel and dumps the state.
class GameHome {
 public:
  GameHome() {
    std::ofstream(script()) << "until-scene Level1 5\nuntil-clickable UIController.resultados 900\ndump\n";
    std::ofstream(startScript()) << "until-scene Level1 5\nframes 2\n";
  }
  const fs::path& path() const { return dir_.Path(); }
  std::string script() const { return (dir_ / "race.script").string(); }
  std::string startScript() const { return (dir_ / "start.script").string(); }
  // HOME, XDG_DATA_HOME and XDG_CONFIG_HOME inside the folder, and no sound device.
  const std::vector<std::string>& environment() const { return environment_; }
  std::vector<const char*> envp() const {
    std::vector<const char*> out;
    for (const std::string& v : environment_) out.push_back(v.c_str());
    out.push_back(nullptr);
    return out;
  }

 private:
  crtest::TempDir dir_{"cr-race-bench"};
  std::vector<std::string> environment_ = {"HOME=" + path().string(), "XDG_DATA_HOME=" + (path() / "data").string(),
                                           "XDG_CONFIG_HOME=" + (path() / "config").string(), "ALSOFT_DRIVERS=null"};
};

void BM_HeadlessRace(benchmark::State& state) {
  ResetSharedGlobals();
  cr::RuntimeConfig config;
  config.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS};
  config.echoLog = false;
  cr::Runtime rt(std::move(config));
  RegisterGameBehaviours(rt.types);
  RegisterGameModels(rt.shapes);
  std::string error;
  if (!rt.project.Load(fs::path(CR_SOURCE_ASSETS) / "project.json", error)) return state.SkipWithError(error.c_str());
  rt.scenes.SetSceneTable(rt.project.scenes);
  if (!rt.scenes.LoadNow("Level1", &error)) return state.SkipWithError(error.c_str());
  auto autopilot = cr::Autopilot::Install(rt.context, rt.frameEndHooks);
  autopilot->SetOn(true);
  for (int i = 0; i < 4 * 60; ++i) rt.Frame(1.0 / 60);  // through the countdown
  double simulated = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
    simulated += 1;
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["laps"] = autopilot->status().laps;
}

void BM_HeadlessRaceProcess(benchmark::State& state) {
  const std::string game = CR_GAME_BINARY;
  if (!fs::exists(game)) return state.SkipWithError("the circuitrush binary is not built");
  const GameHome home;
  const std::string save = (home.path() / "save.db").string(), seconds = std::to_string(kRaceSeconds);
  const std::vector<const char*> envp = home.envp();
  double wall = 0, runs = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {game.c_str(),    "--headless", "--scene", "Level1",     "--autopilot", "--seconds",
                          seconds.c_str(), "--offline",  "--save",  save.c_str(), nullptr};
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                               const_cast<char* const*>(envp.data()));
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return state.SkipWithError("cannot start circuitrush");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("circuitrush failed");
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    runs += 1;
  }
  state.counters["sim_s_per_wall_s"] = runs * kRaceSeconds / wall;
}

void BM_RaceToResultPanel(benchmark::State& state) {
  const GameHome home;
  const fs::path& dir = home.path();
  double raced = 0, wall = 0;
  for (auto _ : state) {
    fs::remove(dir / "save.db");
    const Clock::time_point start = Clock::now();
    const crtest::GameRun run = crtest::RunGame({"--headless", "--offline", "--autopilot", "--seed", "11", "--scene",
                                                 "Level1", "--save", (dir / "save.db").string(), "--script",
                                                 home.script()},
                                                home.environment());
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    const size_t json = run.out.find('{');
    if (run.exitCode != 0 || json == std::string::npos) return state.SkipWithError("the race did not reach its result");
    raced += nlohmann::json::parse(run.out.substr(json)).at("unscaledTime").get<double>();
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["sim_s_per_wall_s"] = raced / wall;
  state.counters["race_seconds"] = raced / static_cast<double>(state.iterations());
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RacesInParallel(benchmark::State& state) {
  const std::string game = CR_GAME_BINARY;
  if (!fs::exists(game)) return state.SkipWithError("the circuitrush binary is not built");
  const int processes = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const GameHome home;
  const fs::path& dir = home.path();
  const std::string script = home.script();
  const std::vector<const char*> envp = home.envp();
  double wall = 0, races = 0;
  for (auto _ : state) {
    std::vector<pid_t> children;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < processes; ++i) {
      // Each its own seed, so the machine runs different races, as a batch would.
      const std::string seed = std::to_string(11 + i), out = (dir / ("race" + std::to_string(i) + ".out")).string();
      const char* argv[] = {game.c_str(), "--headless", "--offline", "--ads-fill", "0", "--autopilot", "--seed",
                            seed.c_str(), "--scene", "Level1", "--save", "none", "--script", script.c_str(), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                                 const_cast<char* const*>(envp.data()));
      posix_spawn_file_actions_destroy(&actions);
      if (rc == 0) children.push_back(pid);
    }
    bool allOk = children.size() == static_cast<size_t>(processes);
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      allOk = allOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    if (!allOk) return state.SkipWithError("a race did not reach its result");
    races += processes;
  }
  state.counters["processes"] = processes;
  state.counters["races_per_s"] = races / wall;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_StartAndExit(benchmark::State& state) {
  const GameHome home;
  const double cpuBefore = ChildrenCpuSeconds();
  for (auto _ : state) {
    const crtest::GameRun run =
        crtest::RunGame({"--headless", "--offline", "--ads-fill", "0", "--autopilot", "--seed", "11", "--scene",
                         "Level1", "--save", "none", "--script", home.startScript()},
                        home.environment());
    if (run.exitCode != 0) return state.SkipWithError("the game did not start and end cleanly");
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["cpu_ms"] = (ChildrenCpuSeconds() - cpuBefore) * 1000 / static_cast<double>(state.iterations());
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_HeadlessRace)->Iterations(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessRaceProcess)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceToResultPanel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RacesInParallel)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartAndExit)->Iterations(20)->Unit(benchmark::kMillisecond);
