// The race-start tones and the button click: clean, bright and short, so they cut through the engine noise.
#include <cmath>

#include "tools/sound/sounds.h"

namespace snd {

namespace {

// A soft square: odd harmonics falling off faster than a real square, so it beeps without buzzing.
double BeepWave(double phase) {
  return std::sin(kTwoPi * phase) + 0.30 * std::sin(3 * kTwoPi * phase) + 0.12 * std::sin(5 * kTwoPi * phase) +
         0.05 * std::sin(7 * kTwoPi * phase);
}

Buffer Tone(double hz, double attack, double hold, double release, double decayDuringHold, float peak) {
  const int frames = static_cast<int>((attack + hold + release) * kRate) + 1;
  Buffer out(1, frames);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double sustain = t > attack ? std::exp(-(t - attack) / decayDuringHold) : 1.0;
    out.at(i, 0) = static_cast<float>(BeepWave(hz * t) * Gate(t, attack, hold, release) * sustain);
  }
  out.NormalizePeak(peak);
  return out;
}

}  // namespace

// E5: the "ready" steps.
Buffer MakeCountdownBeep() { return Tone(659.26, 0.004, 0.17, 0.05, 0.6, 0.7f); }

// E6, an octave above the countdown, held longer and ringing out: the "go".
Buffer MakeStartSignal() {
  const double hz = 1318.51;
  const double length = 0.9;
  const int frames = static_cast<int>(length * kRate);
  Buffer out(1, frames);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double env = Gate(t, 0.004, 0.45, 0.446) * (t < 0.45 ? 1.0 : std::exp(-(t - 0.45) / 0.18));
    // A faint fifth above makes it sound like a signal rather than a test tone.
    const double v = BeepWave(hz * t) + 0.25 * std::sin(kTwoPi * hz * 1.5 * t);
    out.at(i, 0) = static_cast<float>(v * env);
  }
  out.NormalizePeak(0.7f);
  return out;
}

// A tiny wooden tick: a short high partial over a quick body knock.
Buffer MakeUiClick() {
  const int frames = static_cast<int>(0.06 * kRate);
  Buffer out(1, frames);
  Rng rng(7);
  OnePole hp;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double tick = std::sin(kTwoPi * 2400 * t) * Percussive(t, 0.0005, 0.006);
    const double body = std::sin(kTwoPi * 620 * t) * Percussive(t, 0.0008, 0.012);
    const double noise = hp.HighPass(rng.Bipolar(), 3000) * Percussive(t, 0.0002, 0.0015);
    out.at(i, 0) = static_cast<float>(0.6 * tick + 0.5 * body + 0.4 * noise);
  }
  out.NormalizePeak(0.5f);
  return out;
}

}  // namespace snd
