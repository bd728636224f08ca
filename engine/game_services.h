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
#include "engine/scene/scene_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/settings/player_settings.h"

namespace cr {

class AdsSdk;

class GameServices {
 public:
  // What the program keeps for the game and gives out on request (the save store and the device can be
  // replaced while it runs; the ads SDK is made when first asked for).
  class Host {
   public:
    virtual SaveStore& prefs() = 0;
    virtual DeviceServices& device() = 0;
    virtual const std::shared_ptr<AdsSdk>& AdsForGame() = 0;
    virtual bool SaveSettings() = 0;
    virtual void Quit() = 0;

   protected:
    ~Host() = default;
  };

  GameServices(const SceneContext& context, Input& input, SceneManager& scenes, AudioSystem& audio,
               PlayerSettings& settings, Host& host);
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
  // False when no frame of this run is ever shown (headless): work only the picture needs can be skipped.
  bool drawsFrames() const;
  // What the program handed the game for one run (SceneContext::Provide), such as a replay's start; null when none.
  template <class T>
  T* Provided() const {
    return context_.Find<T>();
  }

 private:
  const SceneContext& context_;
  Host& host_;
};

}  // namespace cr
