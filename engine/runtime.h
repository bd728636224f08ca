#pragma once
// The runtime: the engine assembled (every service, the context its scenes hand their components, the
// game's services) and the frame loop.
// Per frame: pump the main-thread queue -> the frame's keys to the UI's focus -> advance scene loading ->
// Start -> fixed steps (FixedUpdate, then each scene service's step: physics and its callbacks) -> Update ->
// routines -> LateUpdate -> presentation -> end-of-frame destroys.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/device/device_services.h"
#include "engine/game_services.h"
#include "engine/input/input.h"
#include "engine/input/pointer_input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/shapes.h"
#include "engine/save/save_store.h"
#include "engine/scene/presentation.h"
#include "engine/scene/scene_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/player_settings.h"
#include "engine/settings/settings_file.h"

namespace cr {

class AdsSdk;
struct AdsHost;

struct RuntimeConfig {
  // Folders searched in order for assets (the generated art first, then the source data).
  std::vector<std::filesystem::path> assetRoots;
  uint64_t seed = 5489u;
  bool echoLog = true;
  // False for a run that never shows a frame (headless): see engine/scene/presentation.h.
  bool drawsFrames = true;
};

class Runtime final : public PointerInput, private GameServices::Host {
 public:
  explicit Runtime(RuntimeConfig config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Logger log;
  Time time;
  Input input;
  Random random;
  MainThreadQueue mainThread;
  TypeRegistry types;
  // What a ProceduralMesh or a circuit's scenery may name: the engine's primitives and the game's models.
  procedural::ShapeCatalogue shapes;
  ProjectSettings project;
  AssetStore assets;
  Presentation presentation;
  // What its scenes hand their components: the above, and the services provided in the constructor.
  SceneContext context{log, time, random, types, assets, project};
  AudioSystem audio;
  SceneManager scenes;

  SaveStore& prefs() override { return *saveStore_; }
  void SetSaveStore(std::unique_ptr<SaveStore> store) { saveStore_ = std::move(store); }
  // The player's desktop settings (window, driving keys...), read at start from their file, if one is set.
  PlayerSettings settings;
  void SetSettingsFile(std::unique_ptr<SettingsFile> file) { settingsFile_ = std::move(file); }
  // Writes `settings` to their file; true when there is none.
  bool SaveSettings() override { return !settingsFile_ || settingsFile_->Save(settings); }
  DeviceServices& device() override { return *device_; }
  void SetDevice(std::unique_ptr<DeviceServices> device);

  Scene* activeScene() const { return scenes.activeScene(); }

  // One whole frame after `unscaledDeltaTime` seconds of real (or virtual) time.
  void Frame(double unscaledDeltaTime);
  // Called at the end of every frame, after the presentation step (the window's renderer, the driver).
  std::vector<std::function<void()>> frameEndHooks;
  // What the game's behaviours are handed (engine/game_services.h).
  GameServices services{context, input, scenes, audio, settings, *this};
  // The ads SDK for the whole run (ads cross scene changes); set up by InstallHouseAds below. Declared after
  // everything it uses, so it ends (and joins its worker) first.
  std::shared_ptr<AdsSdk> ads;
  // Reads the ads settings from the asset "ads.json", `userSettingsFile` and `environment` (the variables of
  // the project's product id), logs the one problem if there is one (the ads are then disabled and the game
  // runs on) and installs house ads as `ads`. With `gameClock` a load's latency counts in the game's unscaled
  // time (headless runs).
  void InstallHouseAds(const std::filesystem::path& userSettingsFile,
                       const std::map<std::string, std::string>& environment, bool gameClock = false);
  // The SDK the game is handed: `ads`, made with the ads disabled on first use when nobody installed one, so
  // every load fails at once and nothing waits on a clock.
  const std::shared_ptr<AdsSdk>& AdsForGame() override;

  // Pointer input into the active scene's UI (screen pixels, origin top left). Keys reach its focus
  // (UiFocus) from Input's strokes at the start of each frame.
  void PointerDown(int pointerId, Vector2 screenPos) override;
  void PointerMove(int pointerId, Vector2 screenPos) override;
  void PointerUp(int pointerId, Vector2 screenPos) override;

  // Set while something covers the whole game (a full-screen ad): the game stands still, as a phone app does
  // in the background. No scene load, Start, fixed step, Update, routine or LateUpdate runs; game time, the
  // fixed-step accumulator and the game's audio hold, so everything resumes without a jump. The time scale is
  // left alone. The main-thread queue, pointer input, the presentation step and the frame-end hooks (the
  // overlay itself, the renderer, the driver) still run.
  void SetGameSuspended(bool value);
  bool gameSuspended() const { return gameSuspended_; }
  // Whether the game stood still in the frame under way (or the last): a cover that goes at its end (an ad closed
  // by its keys) still held it.
  bool frameSuspended() const { return frameSuspended_; }
  // True from the start of Frame to its end: input the frame itself acts on (the UI's keys), not the devices'.
  bool inFrame() const { return inFrame_; }

  // The length the last frame was given, to the bit (the clock keeps it as a float, its sums as doubles).
  double frameLength() const { return frameLength_; }
  // The clock and the fixed-step accumulator, which a replay restores to start exactly where its race did.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void RestoreClock(const Time& clock, double accumulator) {
    time = clock;
    fixedAccumulator_ = accumulator;
  }

  void Quit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  void RunFixedSteps(Scene& scene);
  AdsHost HostForAds();
  std::unique_ptr<SaveStore> saveStore_;
  std::unique_ptr<DeviceServices> device_;
  std::unique_ptr<SettingsFile> settingsFile_;
  double fixedAccumulator_ = 0;
  double frameLength_ = 0;
  bool quitRequested_ = false;
  bool gameSuspended_ = false;
  bool frameSuspended_ = false;
  bool inFrame_ = false;
};

}  // namespace cr
