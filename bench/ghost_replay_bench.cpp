// What the ghost and the replay cost a frame (goal: below 0.05 ms each), and their size per minute of race (goals:
// a ghost below 100 KB, a replay below 50 KB).
// - BM_GhostPoseAt: the ghost car's pose for a frame, from a two-minute run.
// - BM_ReplayRecordFrame / BM_ReplayPlayFrame: a frame's worth of the recorder's and the player's work with the
//   bike's reads (two axes on each of a frame's fixed steps, values that change every frame as the autopilot's do).
// - BM_RaceFrameWithReplay/recording:0|1: whole headless race frames on circuit 0, without and with the recorder, side by
//   side; the difference is the recorder's share of a real frame. Counters give the replay's bytes per minute.
#include <benchmark/benchmark.h>

#include <cmath>

#include "cr_build_paths.h"
#include "engine/ai/autopilot.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/runtime.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/race/ghost_run.h"
#include "game/race/race_replay.h"
#include "game/state/shared_globals.h"

namespace {

GhostRun TwoMinuteRun() {
  GhostRun run;
  const size_t n = static_cast<size_t>(120 / run.sampleStep);
  for (size_t i = 0; i < n; ++i) {
    GhostPose p;
    const float t = static_cast<float>(i) * run.sampleStep;
    p.position = {std::sin(t) * 100, 1, std::cos(t) * 100};
    p.rotation = cr::AngleAxis(t * 10, {0, 1, 0});
    run.samples.push_back(p);
  }
  return run;
}

void BM_GhostPoseAt(benchmark::State& state) {
  const GhostRun run = TwoMinuteRun();
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(run.PoseAt(t));
    t = t > 119 ? 0 : t + 1.f / 60;
  }
  state.counters["ghost_KB_per_min"] = static_cast<double>(EncodeGhostRun(run).size()) / 1024 / 2;
}

std::unique_ptr<cr::Runtime> MakeRuntime() {
  ResetSharedGlobals();
  cr::RuntimeConfig config;
  config.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS};
  config.echoLog = false;
  auto rt = std::make_unique<cr::Runtime>(std::move(config));
  RegisterGameBehaviours(rt->types);
  RegisterGameModels(rt->shapes);
  return rt;
}

// One frame of reads as the bike makes them: two axes on each of about 0.83 fixed steps a frame (5 reads in 6).
void Reads(cr::Input& input, int frame) {
  const int steps = frame % 6 == 5 ? 0 : 1;
  for (int s = 0; s < steps; ++s) {
    benchmark::DoNotOptimize(input.GetAxis("Vertical"));
    benchmark::DoNotOptimize(input.GetAxis("Horizontal"));
  }
}

void BM_ReplayRecordFrame(benchmark::State& state) {
  auto rt = MakeRuntime();
  cr::Scene scene(*rt, "Level1");
  cr::ReplayRecorder recorder(*rt, "bench", ReplayAxes());
  recorder.Begin(scene, false, {});
  const int source = rt->input.AddAxisSource("Horizontal");
  int frame = 0;
  for (auto _ : state) {
    rt->input.SetAxisSource(source, std::sin(static_cast<float>(frame) * 0.01f));
    Reads(rt->input, frame++);
    recorder.EndFrame();
    if (frame % cr::ReplayRecorder::kMaxFrames == 0) recorder.Begin(scene, false, {});
  }
  std::optional<cr::ReplayData> data = recorder.Finish();
  const double minutes = static_cast<double>(data->frames.size()) / 3600;
  if (minutes > 0) state.counters["replay_KB_per_min"] = static_cast<double>(cr::EncodeReplay(*data).size()) / 1024 / minutes;
}

void BM_ReplayPlayFrame(benchmark::State& state) {
  auto rt = MakeRuntime();
  cr::ReplayData data;
  data.axes = ReplayAxes();
  data.scene = "none";
  for (int f = 0; f < 3600; ++f) {
    cr::ReplayFrame frame;
    frame.unscaledDelta = 1.f / 60;
    if (f % 6 != 5) frame.reads = {{0, 1.f}, {1, std::sin(static_cast<float>(f) * 0.01f)}};
    data.frames.push_back(frame);
  }
  std::unique_ptr<cr::ReplayPlayer> player;
  size_t frame = 0;
  auto restart = [&] {
    player = std::make_unique<cr::ReplayPlayer>(*rt, data);
    std::string why;
    player->Start(why);  // no such scene: the frames still play
    frame = 0;
  };
  restart();
  for (auto _ : state) {
    benchmark::DoNotOptimize(player->BeginFrame(1.0 / 60));
    Reads(rt->input, static_cast<int>(frame++));
    player->EndFrame();
    if (!player->playing()) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
}

void BM_RaceFrameWithReplay(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  auto rt = MakeRuntime();
  std::string error;
  if (!rt->project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", error))
    return state.SkipWithError(error.c_str());
  rt->scenes.SetSceneTable(rt->project.scenes);
  cr::ReplayRecorder recorder(*rt, "bench", ReplayAxes());
  if (recording) {
    rt->scenes.onActivating = [&](cr::Scene& scene, bool inFrame) { recorder.Begin(scene, inFrame, {}); };
    rt->frameEndHooks.push_back([&] { recorder.EndFrame(); });
  }
  if (!rt->scenes.LoadNow("Level1", &error)) return state.SkipWithError(error.c_str());
  auto autopilot = cr::Autopilot::Install(*rt);
  autopilot->SetOn(true);
  for (int i = 0; i < 4 * 60; ++i) rt->Frame(1.0 / 60);
  for (auto _ : state) rt->Frame(1.0 / 60);
  if (recording)
    if (std::optional<cr::ReplayData> data = recorder.Finish(); data && !data->frames.empty())
      state.counters["replay_KB_per_min"] =
          static_cast<double>(cr::EncodeReplay(*data).size()) / 1024 / (data->Seconds() / 60);
}

}  // namespace

BENCHMARK(BM_GhostPoseAt);
BENCHMARK(BM_ReplayRecordFrame);
BENCHMARK(BM_ReplayPlayFrame);
BENCHMARK(BM_RaceFrameWithReplay)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMillisecond);
