/*
 * Keeps a list of registered sources, which it does not own, and drives them once per frame.
 * Update advances their clocks first, then gives the backend the listener pose and the list, so
 * the backend sees the new positions. There is always a backend: the silent one stands in when
 * none is given.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"

namespace cr {

AudioSystem::AudioSystem(Logger& log) : log_(log), backend_(std::make_unique<SilentBackend>()) {}

AudioSystem::~AudioSystem() {
  // Sources outliving the system must not call back into it.
  for (AudioSource* source : sources_) source->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (AudioSource* source : sources_) backend_->Forget(*source);
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
  log_.Info(std::string("audio backend: ") + backend_->Name());
}

void AudioSystem::Update(float unscaledDeltaTime) {
  const bool silent = paused_ || held_;
  if (!silent && unscaledDeltaTime > 0)
    for (AudioSource* source : sources_) source->Advance(unscaledDeltaTime);
  backend_->SetListener(listener_);
  // Runs even when silent, since this call is how the backend learns that it has to pause its
  // voices.
  backend_->Sync(sources_, silent);
}

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  sources_.erase(it);
  backend_->Forget(source);
}

}  // namespace cr
