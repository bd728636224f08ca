// Tyre squeal. Every modulation makes a whole number of cycles over the loop and the noise is filtered
// circularly, so the loop has no seam.
#include <cmath>

#include "tools/sound/sounds.h"

namespace snd {

namespace {

constexpr double kLoopSeconds = 2.0;

// A sum of slow sines with whole cycle counts per loop: an irregular wobble that still repeats exactly.
struct LoopWobble {
  struct Part {
    int cycles;
    double depth, phase;
  };
  std::vector<Part> parts;
  double At(double t) const {
    double v = 0;
    for (const Part& p : parts) v += p.depth * std::sin(kTwoPi * p.cycles * t / kLoopSeconds + p.phase);
    return v;
  }
};

LoopWobble RandomWobble(Rng& rng, std::initializer_list<int> cycles, double depth) {
  LoopWobble w;
  for (int c : cycles) w.parts.push_back({c, depth * rng.Range(0.5, 1.0), rng.Range(0, kTwoPi)});
  return w;
}

}  // namespace

Buffer MakeSkidLoop() {
  const int frames = static_cast<int>(kLoopSeconds * kRate);
  Buffer out(1, frames);
  Rng rng(4001);

  // The squeal: 1150 Hz (2300 whole cycles per loop) bent by slow wobbles, with rough stick-slip chatter.
  const double baseHz = 1150;
  const LoopWobble bend = RandomWobble(rng, {3, 7, 13}, 25);
  const LoopWobble swell = RandomWobble(rng, {2, 5, 11, 17}, 0.12);
  const LoopWobble chatter = RandomWobble(rng, {74, 82, 97}, 0.12);
  std::vector<float> tone(frames);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double p = kTwoPi * phase;
    const double v = std::sin(p) + 0.35 * std::sin(2 * p + 0.3) + 0.12 * std::sin(3 * p + 1.1);
    tone[i] = static_cast<float>(v * (0.7 + swell.At(t) + chatter.At(t)));
    phase += (baseHz + bend.At(t)) / kRate;
    phase -= std::floor(phase);
  }

  // Rubber hiss around the squeal.
  std::vector<float> white(frames);
  for (float& s : white) s = static_cast<float>(rng.Bipolar());
  StateVariableFilter band;
  OnePole air;
  const std::vector<float> hiss = FilterLoop(white, [&](double x) { return band.Process(x, 1500, 1.4).band; });
  const std::vector<float> sizzle = FilterLoop(white, [&](double x) { return air.HighPass(x, 5000); });

  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    out.at(i, 0) = static_cast<float>(0.75 * tone[i] + (0.9 + swell.At(t) * 2) * hiss[i] + 0.08 * sizzle[i]);
  }
  out.NormalizePeak(0.7f);
  return out;
}

}  // namespace snd
