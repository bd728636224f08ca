#pragma once
// A runtime with the real house-ads SDK over a temporary assets folder (settings and pictures), a recording
// device and a game scene whose one full-screen button counts taps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/house_ads.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/admob.h"
#include "tests/engine/ads/ads_json.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace crtest {

class HouseAdsFixture : public ::testing::Test {
 protected:
  HouseAdsFixture() {
    Admob::ResetForNewProcess();
    WriteFile(assets / "ads/banner.png", PngHeader(320, 50));
    WriteFile(assets / "ads/interstitial.png", PngHeader(640, 360));
    WriteFile(assets / "ads/rewarded.png", PngHeader(640, 360));
    cr::RuntimeConfig config;
    config.assetRoots = {assets.Path()};
    config.echoLog = false;
    runtime = std::make_unique<cr::Runtime>(std::move(config));
    auto recording = std::make_unique<cr::RecordingDevice>();
    device = recording.get();
    runtime->SetDevice(std::move(recording));
    MakeGameScene("Game");
  }
  ~HouseAdsFixture() override {
    runtime.reset();
    Admob::ResetForNewProcess();
  }

  // Installs the SDK the program would, from the assets folder's ads.json.
  void Install(const std::string& adsJson = AdsJson()) {
    WriteFile(assets / "ads.json", adsJson);
    runtime->InstallHouseAds({}, {});
  }
  cr::HouseAds& sdk() { return dynamic_cast<cr::HouseAds&>(*runtime->ads); }
  Admob& admob() { return Admob::GetInstance(runtime->services); }
  cr::Scene& scene() { return *runtime->activeScene(); }

  // A new active scene with a canvas and one button over the whole screen.
  void MakeGameScene(const std::string& name) {
    auto s = std::make_unique<cr::Scene>(runtime->context, name);
    cr::Scene& made = *s;
    runtime->scenes.SetActiveScene(std::move(s));
    cr::GameObject& canvas = made.CreateObject("Canvas");
    canvas.AddComponent<cr::Canvas>();
    cr::GameObject& button = made.CreateObject("Play", &canvas.transform());
    auto& rect = button.AddComponent<cr::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    button.AddComponent<cr::Image>();
    button.AddComponent<cr::Button>().onClick.listeners.push_back([this] { ++gameClicks; });
  }

  void Frame() { runtime->Frame(1.0 / 60.0); }
  // Virtual seconds of frames, as the headless loop runs them.
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) Frame();
  }
  // Frames until `done`, letting real time pass for the worker; false after `realSeconds`.
  bool PumpUntil(const std::function<bool()>& done, double realSeconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frame();
    }
    return true;
  }
  bool FullScreenUp() { return sdk().fullScreen().has_value(); }
  // Frames until nothing is loading any more (the worker has handed everything over).
  bool Settle() {
    return PumpUntil([this] { return sdk().FullScreenLoads() == 0 && runtime->mainThread.Empty(); });
  }

  void Tap(cr::Vector2 screen) {
    runtime->PointerDown(7, screen);
    runtime->PointerUp(7, screen);
  }
  // The centre of an object's rect on screen.
  cr::Vector2 CentreOf(const std::string& path) {
    cr::GameObject* o = scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<cr::RectTransform>()->ScreenPixelRect().center() : cr::Vector2{0, 0};
  }
  void TapClose() { Tap(CentreOf("AdsFullScreen/Close")); }

  TempDir assets;
  std::unique_ptr<cr::Runtime> runtime;
  cr::RecordingDevice* device = nullptr;
  int gameClicks = 0;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace crtest
