#pragma once
// The race music's instruments: each renders one note of the score into a stereo bus. Notes that ring past
// the end of the loop wrap round to its start, so the loop point is seamless.
#include <cstdint>

#include "tools/sound/dsp.h"
#include "tools/sound/music_score.h"

namespace snd {

// `seed` varies the noise of drum hits from note to note, deterministically.
void RenderNote(const NoteEvent& note, Buffer& bus, uint64_t seed);

}  // namespace snd
