#pragma once
// The game's front-end scenes in a runtime of their own: the game's behaviours and scene table, the generated
// pictures, a recording device, an in-memory save store and an ads SDK that raises events only when a test
// says so. Clicks and the back key go through the real UI and input paths.
#include <memory>
#include <stdexcept>
#include <string>

#include "cr_build_paths.h"
#include "engine/input/input.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/game_types.h"
#include "game/state/global_vars.h"
#include "tests/ads/fake_ads_sdk.h"

namespace crtest {

class FrontendWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  FrontendWorld() {
    GlobalVars::ResetForNewProcess();
    Admob::ResetForNewProcess();
    cr::RuntimeConfig config;
    config.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS, std::string(CR_TEST_FIXTURES) + "/frontend"};
    config.echoLog = false;
    runtime_ = std::make_unique<cr::Runtime>(std::move(config));
    RegisterGameTypes(runtime_->types);
    std::string error;
    if (!runtime_->project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", error))
      throw std::runtime_error(error);
    runtime_->scenes.SetSceneTable(runtime_->project.scenes);
    auto device = std::make_unique<cr::RecordingDevice>();
    device_ = device.get();
    runtime_->SetDevice(std::move(device));
    runtime_->ads = sdk;
  }
  ~FrontendWorld() {
    runtime_.reset();
    Admob::ResetForNewProcess();
    GlobalVars::ResetForNewProcess();
  }

  cr::Runtime& rt() { return *runtime_; }
  cr::SaveStore& prefs() { return runtime_->prefs(); }
  cr::RecordingDevice& device() { return *device_; }
  std::string sceneName() const { return runtime_->activeScene() ? runtime_->activeScene()->name() : ""; }

  // Loads a scene of the table at once and runs its first frame; "" or the error.
  std::string Open(const std::string& name) {
    std::string error;
    if (!runtime_->scenes.LoadNow(name, &error)) return error;
    Frames(1);
    return "";
  }
  // A fixture scene by asset path ("scenes/x.json"), then its first frame; "" or the error.
  std::string OpenFile(const std::string& assetPath) {
    std::string error;
    auto scene = cr::SceneLoader::Load(*runtime_, "Fixture", assetPath, error);
    if (!scene) return error;
    runtime_->scenes.SetActiveScene(std::move(scene));
    Frames(1);
    return "";
  }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) runtime_->Frame(dt);
  }
  void Seconds(double s, double dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5), dt); }
  // Runs frames until `name` is the active scene; false after `maxFrames`.
  bool UntilScene(const std::string& name, int maxFrames = 30) {
    for (int i = 0; i < maxFrames && sceneName() != name; ++i) Frames(1);
    return sceneName() == name;
  }

  cr::GameObject& Object(const std::string& path) {
    cr::GameObject* o = runtime_->activeScene() ? runtime_->activeScene()->FindPath(path) : nullptr;
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  bool Active(const std::string& path) { return Object(path).activeInHierarchy(); }
  const std::string& TextAt(const std::string& path) { return Get<cr::Text>(path).text; }
  // The picture an image shows, by asset path.
  std::string Picture(const std::string& path) {
    const cr::SpritePtr& s = Get<cr::Image>(path).sprite;
    return s ? s->path : "";
  }

  // A tap in the middle of the element, through the scene's pointer path, then one frame.
  void Tap(const std::string& path) {
    const cr::Vector2 at = Get<cr::RectTransform>(path).ScreenPixelRect().center();
    runtime_->PointerDown(900, at);
    runtime_->PointerUp(900, at);
    Frames(1);
  }
  // The back key: Escape down for a frame, then released (the release is what screens read).
  void Back() {
    runtime_->input.KeyEvent(cr::Key::Escape, true);
    Frames(1);
    runtime_->input.KeyEvent(cr::Key::Escape, false);
    Frames(1);
  }

  std::shared_ptr<FakeAdsSdk> sdk = std::make_shared<FakeAdsSdk>();

 private:
  std::unique_ptr<cr::Runtime> runtime_;
  cr::RecordingDevice* device_ = nullptr;
};

}  // namespace crtest
