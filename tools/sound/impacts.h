#pragma once
// Struck objects: a set of decaying sine modes (metal, glass, gear teeth) and noise bursts.
#include <vector>

#include "tools/sound/dsp.h"

namespace snd {

struct Mode {
  double hz;
  double decay;  // seconds to fall to 1/e
  double amplitude;
};

// Adds the modes struck at `start` seconds (mono buffer), until they have died away.
void AddStrike(Buffer& out, double start, const std::vector<Mode>& modes, double gain);

// `count` random modes between `lowHz` and `highHz`, decays between the two given, amplitudes falling with
// frequency: an irregular piece of metal or glass.
std::vector<Mode> RandomModes(Rng& rng, int count, double lowHz, double highHz, double minDecay, double maxDecay);

// A burst of filtered noise: attack then exponential decay, band-passed around `hz`.
void AddNoiseBurst(Buffer& out, Rng& rng, double start, double attack, double decay, double hz, double q, double gain);

}  // namespace snd
