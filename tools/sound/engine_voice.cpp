/*
 * Turns a list of firing times and strengths into exhaust sound. The list can come from a changing
 * rate, and the same list then drives both the pulses and the envelope for noise, which keeps the
 * two in step. With wrapping on, whatever rings past the end is folded back to the start.
 */
#include "tools/sound/engine_voice.h"

#include <cmath>

namespace snd {

namespace {

// The slowest part of the pulse has decayed to about one percent by now; a much shorter cut would
// end each pulse in a step.
constexpr double kPulseSeconds = 0.09;

// Exhaust resonance, a higher pipe mode, a low thump; the mix gives the engine its throaty colour.
double Pulse(double t, double noise) {
  return 1.00 * std::exp(-t / 0.010) * std::sin(kTwoPi * 230 * t) +
         0.45 * std::exp(-t / 0.004) * std::sin(kTwoPi * 720 * t + 0.5) +
         0.40 * std::exp(-t / 0.020) * std::sin(kTwoPi * 88 * t) + 0.25 * std::exp(-t / 0.003) * noise;
}

}  // namespace

// The amplitude function is called once per firing, in time order, so it may draw from a random
// generator.
std::vector<Firing> FiringsAtRate(double start, double end, const std::function<double(double)>& rateHz,
                                  const std::function<double(double)>& amplitude) {
  std::vector<Firing> firings;
  double phase = 1.0;  // fire at once
  for (long i = static_cast<long>(start * kRate); i < static_cast<long>(end * kRate); ++i) {
    const double t = double(i) / kRate;
    if (phase >= 1.0) {
      // Keeping the fraction carries the overshoot into the next cycle, so rounding to samples
      // does not drift the average rate.
      phase -= std::floor(phase);
      firings.push_back({t, amplitude(t)});
    }
    phase += rateHz(t) / kRate;
  }
  return firings;
}

void AddFirings(Buffer& out, const std::vector<Firing>& firings, bool wrap, uint64_t seed) {
  Rng rng(seed);
  const int pulseFrames = static_cast<int>(kPulseSeconds * kRate);
  for (const Firing& f : firings) {
    const double startFrame = f.time * kRate;
    // The pulse is evaluated at its exact start between samples: a start at frame 100.3 first
    // sounds at frame 101, 0.7 of a sample in. Without wrapping, times must not be negative.
    const long first = static_cast<long>(std::ceil(startFrame));
    for (int j = 0; j < pulseFrames; ++j) {
      const long frame = first + j;
      const double t = (frame - startFrame) / kRate;
      const float v = static_cast<float>(f.amplitude * Pulse(t, rng.Bipolar()));
      if (wrap)
        out.AddWrapped(frame, 0, v);
      else if (frame < out.frames())
        out.at(static_cast<int>(frame), 0) += v;
    }
  }
}

std::vector<float> FiringGusts(int frames, const std::vector<Firing>& firings, bool wrap, double decay) {
  std::vector<float> env(frames, 0.0f);
  // After six decays about 0.25 percent is left. Gusts that overlap add up.
  const int length = static_cast<int>(decay * 6 * kRate);
  for (const Firing& f : firings) {
    const long first = static_cast<long>(f.time * kRate);
    for (int j = 0; j < length; ++j) {
      long frame = first + j;
      if (wrap)
        frame = ((frame % frames) + frames) % frames;
      else if (frame >= frames)
        break;
      env[frame] += static_cast<float>(f.amplitude * std::exp(-double(j) / kRate / decay));
    }
  }
  return env;
}

}  // namespace snd
