#pragma once
// A runtime with the game's behaviours, the game's project settings and a temporary folder of tiny sounds in
// front of the source assets, so vehicle scenes load whether or not the sound generator has run.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "cr_build_paths.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "game/game_types.h"
#include "game/state/global_vars.h"
#include "tests/save/temp_dir.h"
#include "tests/scene/scene_test_support.h"

namespace crtest {

inline void WriteVehicleSounds(const std::filesystem::path& root) {
  for (const char* name :
       {"engine_start", "engine_loop", "skid_loop", "crash1", "crash2", "crash3", "gear_up", "gear_down"})
    WriteFile(root / "sounds" / (std::string(name) + ".wav"), Wav({1, 8000, 16, 4000}));
}

class GameWorld {
 public:
  // `roots` come after the sounds and before the game's own assets.
  explicit GameWorld(std::vector<std::filesystem::path> roots = {}) {
    GlobalVars::ResetForNewProcess();
    WriteVehicleSounds(sounds_.Path());
    cr::RuntimeConfig config;
    config.assetRoots.push_back(sounds_.Path());
    for (auto& r : roots) config.assetRoots.push_back(r);
    config.assetRoots.emplace_back(CR_SOURCE_ASSETS);
    config.echoLog = false;
    runtime_ = std::make_unique<cr::Runtime>(std::move(config));
    RegisterGameTypes(runtime_->types);
    std::string error;
    if (!runtime_->project.Load(std::filesystem::path(CR_SOURCE_ASSETS) / "project.json", error))
      throw std::runtime_error(error);
    runtime_->scenes.SetSceneTable(runtime_->project.scenes);
  }
  ~GameWorld() {
    runtime_.reset();
    GlobalVars::ResetForNewProcess();
  }

  cr::Runtime& rt() { return *runtime_; }
  cr::Scene& scene() { return *runtime_->activeScene(); }

  // Loads a scene of the table, or a scene file by asset path ("scenes/x.json"); "" or the error.
  std::string Load(const std::string& nameOrPath) {
    std::string error;
    if (nameOrPath.find('/') == std::string::npos) {
      runtime_->scenes.LoadNow(nameOrPath, &error);
      return error;
    }
    auto scene = cr::SceneLoader::Load(*runtime_, "test", nameOrPath, error);
    if (scene) runtime_->scenes.SetActiveScene(std::move(scene));
    return error;
  }

  // Whole frames of 0.02 s: one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(0.02);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

  cr::GameObject& Object(const std::string& path) {
    cr::GameObject* o = scene().FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }

 private:
  TempDir sounds_;
  std::unique_ptr<cr::Runtime> runtime_;
};

}  // namespace crtest
