// Ads costs: what the ads add to every frame while a banner and a full-screen ad are up, and the round trip
// of a load through the worker thread and the main-thread queue.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ads/ads_setup.h"
#include "engine/ads/house_ads.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "tests/support/temp_dir.h"

namespace {

// A PNG signature and header are all the asset store reads of a picture.
std::string TinyPng() {
  const unsigned char bytes[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0,   0,   0,   13,   'I',  'H',  'D',
                                 'R',  0,    0,    0,   16,   0,    0,    0,    16,  8,   6,   0,    0,    0,    0x1f,
                                 0xf3, 0xff, 0x61, 0,   0,    0,    0,    'I',  'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class AdsBench {
 public:
  AdsBench() : dir_("cr-ads-bench"), root_(dir_.Path()) {
    std::filesystem::create_directories(root_ / "ads");
    for (const char* name : {"banner", "interstitial", "rewarded"})
      std::ofstream(root_ / "ads" / (std::string(name) + ".png"), std::ios::binary) << TinyPng();
    std::ofstream(root_ / "ads.json") << R"({"APP_ID": "a", "BANNER_ID": "b", "INTERSTITIAL_ID": "i",
                                           "REWARDED_ID": "r", "LATENCY": 0})";
    runtime = std::make_unique<cr::Runtime>(cr::RuntimeConfig{.assetRoots = {root_}, .seed = 1, .echoLog = false});
    auto scene = std::make_unique<cr::Scene>(*runtime, "Bench");
    scene->CreateObject("Canvas").AddComponent<cr::Canvas>();
    runtime->scenes.SetActiveScene(std::move(scene));
    cr::InstallHouseAds(*runtime, {}, {});
    sdk = std::dynamic_pointer_cast<cr::HouseAds>(runtime->ads);
  }
  ~AdsBench() { runtime.reset(); }
  // Frames until `done`.
  template <class F>
  void Until(F done) {
    while (!done()) runtime->Frame(1.0 / 60);
  }

  std::unique_ptr<cr::Runtime> runtime;
  std::shared_ptr<cr::HouseAds> sdk;

 private:
  crtest::TempDir dir_;
  std::filesystem::path root_;
};

void BM_FrameWithAdsUp(benchmark::State& state) {
  AdsBench b;
  auto banner = b.sdk->CreateBannerView("b", cr::AdSize::Banner(), cr::AdPosition::Bottom);
  banner->LoadAd({});
  auto interstitial = b.sdk->CreateInterstitialAd("i");
  interstitial->LoadAd({});
  interstitial->Show();
  b.Until([&] { return b.sdk->fullScreen() && b.sdk->banner()->state == "shown"; });
  for (auto _ : state) b.runtime->Frame(1.0 / 60);
}

void BM_FrameWithoutAds(benchmark::State& state) {
  AdsBench b;
  for (auto _ : state) b.runtime->Frame(1.0 / 60);
}

// Request to loaded event on the main thread, with no latency: the worker hand-over and one frame.
void BM_LoadRoundTrip(benchmark::State& state) {
  AdsBench b;
  for (auto _ : state) {
    bool loaded = false;
    auto ad = b.sdk->CreateInterstitialAd("i");
    ad->OnAdLoaded.Attach(cr::MakeAdHandler<>([&] { loaded = true; }));
    ad->LoadAd({});
    b.Until([&] { return loaded; });
  }
}

}  // namespace

BENCHMARK(BM_FrameWithoutAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithAdsUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRoundTrip)->Unit(benchmark::kMicrosecond);
