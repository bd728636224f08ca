// Gear changes: the gearbox's mechanical knock, then air (up) or a throttle blip (down).
#include <cmath>

#include "tools/sound/engine_voice.h"
#include "tools/sound/impacts.h"
#include "tools/sound/sounds.h"

namespace snd {

namespace {

// The pitch factor sinks from hz towards 0.7 of it, so 95 Hz drops towards 66.5. Seven decays
// leave about a thousandth of the level.
void AddClunk(Buffer& out, double hz, double decay, double gain) {
  for (int i = 0; i < static_cast<int>(decay * 7 * kRate) && i < out.frames(); ++i) {
    const double t = double(i) / kRate;
    const double f = hz * (0.7 + 0.3 * std::exp(-t / 0.02));
    out.at(i, 0) += static_cast<float>(gain * std::sin(kTwoPi * f * t) * Percussive(t, 0.0015, decay));
  }
}

// Works backwards from the last frame, which becomes exactly zero, so the sound cannot end in a
// click.
void FadeTail(Buffer& out, double seconds) {
  const int n = static_cast<int>(seconds * kRate);
  for (int i = 0; i < n && i < out.frames(); ++i)
    out.at(out.frames() - 1 - i, 0) *= static_cast<float>(SmoothStep(double(i) / n));
}

}  // namespace

Buffer MakeGearUp() {
  Buffer out(1, static_cast<int>(0.45 * kRate));
  Rng rng(3001);
  // Each entry is frequency, decay and amplitude. The higher modes die sooner, as in a small piece
  // of struck metal.
  AddStrike(out, 0.0, {{1850, 0.015, 1.0}, {3300, 0.008, 0.6}, {5200, 0.005, 0.35}, {760, 0.025, 0.7}}, 0.8);
  AddClunk(out, 95, 0.04, 0.9);
  // Blow-off "pssh": bright noise swelling in and dying away.
  StateVariableFilter hiss;
  // The hiss starts 0.02 s after the knock, and its own clock starts there too, so the envelope
  // rises from zero.
  for (int i = static_cast<int>(0.02 * kRate); i < out.frames(); ++i) {
    const double t = double(i) / kRate - 0.02;
    // The centre slides from 3200 to 2000 Hz over 0.3 s and then stays: halfway, at 0.15 s, it is
    // 2600.
    const double v = hiss.Process(rng.Bipolar(), 3200 - 1200 * std::min(1.0, t / 0.3), 0.6).band;
    out.at(i, 0) += static_cast<float>(0.55 * v * Percussive(t, 0.015, 0.11));
  }
  FadeTail(out, 0.03);
  out.NormalizePeak(0.7f);
  return out;
}

Buffer MakeGearDown() {
  constexpr double kLength = 0.5;
  Buffer out(1, static_cast<int>(kLength * kRate));
  AddStrike(out, 0.0, {{1200, 0.02, 1.0}, {2500, 0.010, 0.5}, {4100, 0.006, 0.25}}, 0.7);
  AddClunk(out, 140, 0.05, 1.0);
  // The rev-matching blip: the engine spins up past idle and falls back.
  auto rate = [](double t) { return 60 + 55 * std::sin(3.141592653589793 * std::min(1.0, t / 0.42)); };
  // The level starts near zero at the first firing, peaks at 0.255 s and has mostly fallen by the
  // last. The rate peaks a little earlier, at 0.21 s.
  auto amplitude = [](double t) { return 0.6 * std::sin(3.141592653589793 * std::min(1.0, (t - 0.03) / 0.45)); };
  // Pulses of the last firings can run past the buffer and are cut there; the fade below hides the
  // cut.
  AddFirings(out, FiringsAtRate(0.03, kLength - 0.04, rate, amplitude), /*wrap=*/false, 3101);
  OnePole dcBlock;
  for (float& s : out.samples) s = static_cast<float>(dcBlock.HighPass(s, 25));
  FadeTail(out, 0.05);
  out.NormalizePeak(0.7f);
  return out;
}

}  // namespace snd
