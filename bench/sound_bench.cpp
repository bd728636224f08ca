// Sound costs: the OpenAL backend's per-frame sync of many playing sources (a race has a few dozen), and the
// first play of the race music, which decodes the whole 43 s loop on the main thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "cr_build_paths.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/wav_decoder.h"
#include "engine/runtime.h"

namespace {

const std::string kSounds = std::string(CR_BUILD_ASSETS) + "/sounds/";

// Never through real speakers; must run before OpenAL reads its configuration.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

void BM_OpenAlSync(benchmark::State& state) {
  cr::Runtime runtime(cr::RuntimeConfig{.assetRoots = {CR_BUILD_ASSETS}, .seed = 1, .echoLog = false});
  auto owned = std::make_unique<cr::Scene>(runtime.context, "Bench");
  cr::Scene& scene = *owned;
  runtime.scenes.SetActiveScene(std::move(owned));
  scene.Activate();
  auto backend = cr::TryCreateOpenAlLoopback(runtime.log);
  if (!backend || !kNullOutput) {
    state.SkipWithError("no OpenAL loopback device");
    return;
  }
  cr::OpenAlBackend* al = backend.get();
  runtime.audio.SetBackend(std::move(backend));
  std::string error;
  const cr::AudioClipPtr clip = runtime.assets.LoadClip("sounds/engine_loop.wav", error);
  for (int i = 0; i < state.range(0); ++i) {
    cr::GameObject& o = scene.CreateObject("engine");
    o.transform().SetPosition({float(i), 0, 5});
    cr::AudioSource& s = o.AddComponent<cr::AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.spatialBlend = 1;
    s.Play();
  }
  std::vector<float> mix(2 * 735);
  for (auto _ : state) {
    for (cr::AudioSource* s : runtime.audio.sources()) s->pitch = 1 + 0.001f * float(state.iterations() % 500);
    runtime.audio.Update(1.f / 60);
    state.PauseTiming();
    al->Render(mix.data(), 735);  // keep the device's clock with the sources', as a real device would
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAlSync)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_DecodeRaceMusic(benchmark::State& state) {
  for (auto _ : state) {
    cr::WavSamples wav;
    std::string error;
    if (!cr::DecodeWav(kSounds + "race_music.wav", wav, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(wav.samples.data());
  }
}
BENCHMARK(BM_DecodeRaceMusic)->Unit(benchmark::kMillisecond);

}  // namespace
