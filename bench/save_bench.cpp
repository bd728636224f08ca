// How long a Save of 100 changed keys takes on a file store (goal: 5 ms or less), and how long opening a store
// with a full-size table takes (it runs an integrity check).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back(i % 2 ? "circuitoTime" + std::to_string(i) : "logro" + std::to_string(i));
  return keys;
}

void BM_Save100ChangedKeys(benchmark::State& state) {
  crtest::TempDir dir("cr-save-bench");
  cr::Logger log;
  log.SetEcho(false);
  cr::SaveStore store(dir.Path() / "save.db", log);
  const std::vector<std::string> keys = Keys(100);
  int32_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i % 2)
        store.SetString(keys[i], std::to_string(round) + ".25");
      else
        store.SetInt(keys[i], round);
    }
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("Save failed");
  }
}
BENCHMARK(BM_Save100ChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenStoreWith200Keys(benchmark::State& state) {
  crtest::TempDir dir("cr-save-bench");
  cr::Logger log;
  log.SetEcho(false);
  const fs::path file = dir.Path() / "save.db";
  {
    cr::SaveStore store(file, log);
    for (const std::string& key : Keys(200)) store.SetString(key, "83.4");
  }
  for (auto _ : state) {
    cr::SaveStore store(file, log);
    benchmark::DoNotOptimize(store.GetString("logro0", ""));
  }
}
BENCHMARK(BM_OpenStoreWith200Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
