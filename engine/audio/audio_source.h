#pragma once
// A sound emitter on an object: one clip voice (Play/Stop) plus overlapping one-shots. The audio system
// advances positions; a backend reads this state and makes it heard. A disabled source is silent and
// cannot be played.
#include <cstdint>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/scene/component.h"

namespace cr {

class AudioSystem;

class AudioSource final : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  float minDistance = 1;
  float spatialBlend = 0;   // 0: flat 2D, 1: fully 3D
  bool playOnAwake = true;  // plays each time the source is enabled

  ~AudioSource() override;

  // From the start of the clip. Does nothing without a clip or while the source is disabled.
  void Play();
  void Stop();  // the clip voice and every one-shot
  // Plays `oneShotClip` over whatever is playing, at volume x volumeScale, without touching `clip`.
  void PlayOneShot(AudioClipPtr oneShotClip, float volumeScale = 1);

  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  // Position of the clip voice in seconds (0 when stopped).
  float time() const { return position_; }
  void SetTime(float seconds);

  // --- read by backends ---
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale = 1;
    float position = 0;
    uint64_t id = 0;
  };
  bool clipPlaying() const { return playing_; }
  // Changes on every Play, so a backend knows to restart its voice even when the clip is the same.
  uint64_t playId() const { return playId_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // Moves every voice on by `seconds` of real time; ends or wraps them at the clip's end.
  void Advance(float seconds);
  bool CanPlay() const;

  AudioSystem* system_ = nullptr;  // where it is registered, so the destructor can always leave
  bool playing_ = false;
  float position_ = 0;
  uint64_t playId_ = 0;
  uint64_t nextVoiceId_ = 1;
  std::vector<OneShot> oneShots_;
};

}  // namespace cr
