#include "engine/audio/silent_backend.h"

namespace cr {

// Timing lives in the sources themselves; there is nothing to make heard.
void SilentBackend::Sync(const std::vector<AudioSource*>&, bool) {}

void SilentBackend::Forget(AudioSource&) {}

}  // namespace cr
