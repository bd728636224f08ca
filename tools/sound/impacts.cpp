/*
 * Adds struck tones and noise bursts into the first channel of a buffer. Everything is summed onto
 * what is already there, so layers can be built up in turn, and nothing limits the total. A set of
 * modes is separate from the strike that sounds it, so one object can be hit repeatedly.
 */
#include "tools/sound/impacts.h"

#include <algorithm>
#include <cmath>

namespace snd {

void AddStrike(Buffer& out, double start, const std::vector<Mode>& modes, double gain) {
  // Rounding up keeps t from going negative, which would turn the attack ramp negative.
  const long first = static_cast<long>(std::ceil(start * kRate));
  for (const Mode& m : modes) {
    // Seven decays leave about a thousandth. A start past the end gives a negative length, and the
    // loop does not run.
    const long length = std::min<long>(static_cast<long>(m.decay * 7 * kRate), out.frames() - first);
    for (long j = 0; j < length; ++j) {
      const double t = (first + j) / double(kRate) - start;
      // A 1 ms attack keeps the strike from clicking digitally.
      const double attack = std::min(1.0, t / 0.001);
      out.at(static_cast<int>(first + j), 0) +=
          static_cast<float>(gain * m.amplitude * attack * std::exp(-t / m.decay) * std::sin(kTwoPi * m.hz * t));
    }
  }
}

std::vector<Mode> RandomModes(Rng& rng, int count, double lowHz, double highHz, double minDecay, double maxDecay) {
  std::vector<Mode> modes;
  for (int i = 0; i < count; ++i) {
    // Spreads the modes evenly in pitch, not in hertz: between 280 and 3200, a draw of 0.5 gives
    // about 947.
    const double hz = lowHz * std::pow(highHz / lowHz, rng.Uniform());
    // Four times lowHz halves the amplitude. Braces evaluate left to right, so the decay is drawn
    // before the loudness; swapping them would change the sounds.
    modes.push_back({hz, rng.Range(minDecay, maxDecay), std::sqrt(lowHz / hz) * rng.Range(0.5, 1.0)});
  }
  return modes;
}

void AddNoiseBurst(Buffer& out, Rng& rng, double start, double attack, double decay, double hz, double q, double gain) {
  StateVariableFilter filter;
  const long first = static_cast<long>(start * kRate);
  const long length = std::min<long>(static_cast<long>((attack + decay * 7) * kRate), out.frames() - first);
  for (long j = 0; j < length; ++j) {
    const double t = double(j) / kRate;
    const double v = filter.Process(rng.Bipolar(), hz, q).band * Percussive(t, attack, decay);
    out.at(static_cast<int>(first + j), 0) += static_cast<float>(gain * v);
  }
}

}  // namespace snd
