#pragma once
// The backend for machines without sound (headless runs, tests): every source keeps its timing, none is heard.
#include "engine/audio/audio_system.h"

namespace cr {

class SilentBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  void Sync(const std::vector<AudioSource*>& sources, bool paused) override;
  void Forget(AudioSource& source) override;
};

}  // namespace cr
