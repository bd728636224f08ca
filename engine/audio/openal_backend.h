#pragma once
// Plays AudioSources through OpenAL Soft. Each source gets one AL source for its clip voice and one for each
// live one-shot; clips are decoded once per file into AL buffers. The AudioSource keeps the time: this backend
// mirrors its play, stop and seek, the global pause, and the listener's pose.
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace cr {

class AudioSource;

class OpenAlBackend final : public AudioBackend {
 public:
  // What the device is doing with a voice.
  enum class VoiceState { None, Initial, Playing, Paused, Stopped };

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  const char* Name() const override;
  void Sync(const std::vector<AudioSource*>& sources, bool paused) override;
  void Forget(AudioSource& source) override;
  void SetListener(const AudioListenerPose& listener) override;

  // --- for tests and diagnostics ---
  VoiceState ClipVoiceState(const AudioSource& source) const;
  float ClipVoiceSeconds(const AudioSource& source) const;  // the device's play position
  int VoiceCount() const;                                   // AL sources alive, one-shots included
  bool isLoopback() const;
  // Loopback only: mixes the next `frames` stereo frames into `interleaved` (2 x frames floats).
  bool Render(float* interleaved, int frames);

 private:
  struct Impl;  // keeps the AL types out of everyone else's includes
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  friend std::unique_ptr<OpenAlBackend> TryCreateOpenAlBackend(Logger& log);
  friend std::unique_ptr<OpenAlBackend> TryCreateOpenAlLoopback(Logger& log, int frequency);
  std::unique_ptr<Impl> impl_;
};

// Opens the default output device. When there is none it logs the one line saying sound stays off and returns
// null; the caller keeps the silent backend. Headless runs never call it.
std::unique_ptr<OpenAlBackend> TryCreateOpenAlBackend(Logger& log);

// A device that plays nowhere and mixes only when Render is called: tests, offline capture. Null (with a log
// line) when this OpenAL has no loopback support.
std::unique_ptr<OpenAlBackend> TryCreateOpenAlLoopback(Logger& log, int frequency = 44100);

}  // namespace cr
