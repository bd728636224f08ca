#pragma once
// Plays AudioSources through a backend (OpenAL, or the silent backend that only keeps time) and holds the
// global audio pause.
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace cr {

class AudioSource;

// Where the ears are: the drawing camera's pose, set by the renderer's scene service every frame.
struct AudioListenerPose {
  Vector3 position{0, 0, 0};
  Vector3 forward{0, 0, 1};
  Vector3 up{0, 1, 0};
};

// One playing voice per source; the backend turns parameters into sound (or nothing).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Called once per frame with every source's state already advanced; a real backend syncs its voices.
  virtual void Sync(const std::vector<AudioSource*>& sources, bool paused) = 0;
  virtual void Forget(AudioSource& source) = 0;
  // Called before each Sync with where the ears are; a backend that places sounds in space uses it.
  virtual void SetListener(const AudioListenerPose&) {}
};

class AudioSystem {
 public:
  explicit AudioSystem(Logger& log);
  ~AudioSystem();

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // The global pause: every source stops advancing and is silent until unpaused.
  bool paused() const { return paused_; }
  void SetPaused(bool value) { paused_ = value; }
  // Held by the runtime while the game is suspended: silent and still like the pause, but separate from the
  // game's own pause so that neither undoes the other.
  bool held() const { return held_; }
  void SetHeld(bool value) { held_ = value; }

  // Advances every playing source by the unscaled frame time (audio ignores the time scale).
  void Update(float unscaledDeltaTime);

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    listener_ = {position, forward, up};
  }
  const AudioListenerPose& listener() const { return listener_; }

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  Logger& log_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;
  bool held_ = false;
  AudioListenerPose listener_;
};

}  // namespace cr
