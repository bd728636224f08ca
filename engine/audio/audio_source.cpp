/*
 * Keeps the playback clock of one sound emitter and makes no sound itself. Enabling registers it
 * with the AudioSystem, whose Update calls Advance while audio is neither paused nor held;
 * disabling stops all its voices and unregisters it. Backends read the resulting state.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_context.h"

namespace cr {

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(*this);
}

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  context().log.Warning("cannot play a disabled audio source on '" + gameObject().name + "'");
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay()) return;
  playing_ = true;
  position_ = 0;
  // Clip plays and one-shots draw from the same counter. It starts at 1, so a playId of 0 means
  // never played.
  playId_ = nextVoiceId_++;
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShotClip, float volumeScale) {
  if (!oneShotClip || !CanPlay()) return;
  oneShots_.push_back({std::move(oneShotClip), volumeScale, 0, nextVoiceId_++});
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->length : 0;
  position_ = Mathf::Clamp(seconds, 0, length);
}

void AudioSource::OnEnable() {
  system_ = &context().Get<AudioSystem>();
  system_->Register(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::Advance(float seconds) {
  if (playing_) {
    float length = clip ? clip->length : 0;
    position_ += seconds * pitch;
    // A negative pitch runs the position backwards, so the clip can end at either side: at 0.1 s,
    // a 0.3 s step with pitch -1 gives -0.2.
    if (position_ >= length || position_ < 0) {
      if (!loop) {
        playing_ = false;
        position_ = 0;
      } else if (length > 0) {
        position_ = Mathf::Repeat(position_, length);
        if (position_ >= length) position_ = 0;
      } else {
        position_ = 0;  // a looping empty clip plays on, silently, at 0
      }
    }
  }
  // One-shots move forward even when the pitch is negative; a pitch of 0 holds them in place.
  for (OneShot& shot : oneShots_) shot.position += seconds * std::fabs(pitch);
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.position >= s.clip->length; }),
      oneShots_.end());
}

}  // namespace cr
