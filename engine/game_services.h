#pragma once
// What a game behaviour may touch, and nothing more: the save store, the scenes, the ads SDK, input, time,
// the log, the random source, the device, audio, the player's settings and the project's settings. Each behaviour is handed the
// services of the runtime its scene runs on (Behaviour::services()). The frame loop, the type registry, the
// asset store, the shape catalogue and the main-thread queue are the engine's own business.
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/device/device_services.h"
#include "engine/input/input.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/player_settings.h"

namespace cr {

class AdsSdk;
class Runtime;

class GameServices {
 public:
  explicit GameServices(Runtime& runtime);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  Logger& log;
  Time& time;
  Input& input;
  Random& random;
  const ProjectSettings& project;
  SceneManager& scenes;
  AudioSystem& audio;
  // The player's desktop settings (window, keys, ...); SaveSettings() writes them, true when there is no file.
  PlayerSettings& settings;
  bool SaveSettings() const;

  SaveStore& prefs() const;
  DeviceServices& device() const;
  // The run's ads SDK; a run that set up none gets one whose loads all fail at once.
  const std::shared_ptr<AdsSdk>& ads() const;
  // Ends the program after this frame.
  void Quit() const;

 private:
  Runtime& runtime_;
};

}  // namespace cr
