// Frame-loop costs: behaviours updated per frame and routines waiting per frame.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/runtime.h"

namespace {

class Spinner : public cr::Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += services().time.deltaTime; }
};

class Waiter : public cr::Behaviour {
 public:
  void Start() override { StartRoutine(Wait()); }
  cr::Routine Wait() {
    // A measured frame advances the clock by 1/60 s, so one wait spans about 60,000 frames and
    // nearly every frame finds the routine still waiting. The endless loop starts another wait if
    // a long run outlasts it.
    for (;;) co_await cr::WaitForSeconds(1000);
  }
};

template <class T>
void RunFrames(benchmark::State& state) {
  cr::Runtime runtime(cr::RuntimeConfig{.assetRoots = {}, .seed = 1, .echoLog = false});
  auto scene = std::make_unique<cr::Scene>(runtime, "Bench");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) scene->CreateObject("o").AddComponent<T>();
  runtime.scenes.SetActiveScene(std::move(scene));
  // One untimed frame first, so first-frame work stays out of the measurement.
  runtime.Frame(1.0 / 60);
  for (auto _ : state) runtime.Frame(1.0 / 60);
  // Rate plus invert yields CPU seconds divided by items: 600 frames of 10,000 objects in 3 s give
  // 3 / 6,000,000, or 0.5 µs each.
  state.counters["time_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UpdateBehaviours(benchmark::State& state) { RunFrames<Spinner>(state); }
void BM_WaitingRoutines(benchmark::State& state) { RunFrames<Waiter>(state); }

}  // namespace

BENCHMARK(BM_UpdateBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
