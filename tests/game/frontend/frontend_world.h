#pragma once
// The game's front-end scenes in a game world (tests/game/game_world.h) with the generated pictures and an
// ads SDK that raises events only when a test says so. Clicks and the back key go through the real UI and
// input paths; a frame is 1/60 s.
#include <string>

#include "cr_build_paths.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "tests/game/ads/fake_ads_sdk.h"
#include "tests/game/game_world.h"

namespace crtest {

class FrontendWorld : public GameWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  FrontendWorld() : GameWorld({CR_BUILD_ASSETS, std::string(CR_TEST_FIXTURES) + "/frontend"}) {
    Admob::ResetForNewProcess();
    rt().ads = sdk;
  }
  ~FrontendWorld() override {
    runtime_.reset();  // before the ad manager it may still call
    Admob::ResetForNewProcess();
  }

  cr::SaveStore& prefs() { return save(); }
  std::string sceneName() const { return runtime_->activeScene() ? runtime_->activeScene()->name() : ""; }

  // Loads a scene of the table, or a fixture scene by asset path ("scenes/x.json"), and runs its first
  // frame; "" or the error.
  std::string Open(const std::string& nameOrPath) {
    std::string error = Load(nameOrPath);
    if (error.empty()) Frames(1);
    return error;
  }
  std::string OpenFile(const std::string& assetPath) { return Open(assetPath); }
  void Seconds(double s, double dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5), dt); }
  // Runs frames until `name` is the active scene; false after `maxFrames`.
  bool UntilScene(const std::string& name, int maxFrames = 30) {
    for (int i = 0; i < maxFrames && sceneName() != name; ++i) Frames(1);
    return sceneName() == name;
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
    TapObject(path);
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
};

}  // namespace crtest
