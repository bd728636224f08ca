// The running engine and its start. The loop holds a whole number of firings and every periodic part repeats
// exactly, so it loops without a seam at any pitch.
#include <cmath>
#include <numeric>

#include "tools/sound/engine_voice.h"
#include "tools/sound/sounds.h"

namespace snd {

namespace {

void RemoveMean(Buffer& b) {
  const double mean = std::accumulate(b.samples.begin(), b.samples.end(), 0.0) / double(b.samples.size());
  for (float& s : b.samples) s = static_cast<float>(s - mean);
}

void Saturate(Buffer& b, double drive) {
  b.NormalizePeak(1.0f);
  for (float& s : b.samples) s = static_cast<float>(std::tanh(drive * s) / std::tanh(drive));
}

// Exhaust hiss that swells with each firing.
void AddGustNoise(Buffer& out, const std::vector<Firing>& firings, bool wrap, uint64_t seed, float level) {
  Rng rng(seed);
  std::vector<float> white(out.frames());
  for (float& s : white) s = static_cast<float>(rng.Bipolar());
  StateVariableFilter band;
  std::vector<float> noise = wrap ? FilterLoop(white, [&](double x) { return band.Process(x, 420, 0.8).band; }) : white;
  if (!wrap)
    for (float& s : noise) s = static_cast<float>(band.Process(s, 420, 0.8).band);
  const std::vector<float> gusts = FiringGusts(out.frames(), firings, wrap, 0.006);
  for (int i = 0; i < out.frames(); ++i) out.at(i, 0) += level * noise[i] * gusts[i];
}

}  // namespace

Buffer MakeEngineLoop() {
  constexpr int kFirings = 110;  // 2 s at 55 Hz
  const int frames = static_cast<int>(kFirings / kIdleFiringHz * kRate);
  Buffer out(1, frames);
  Rng rng(1001);
  std::vector<Firing> firings;
  for (int k = 0; k < kFirings; ++k) {
    // Uneven cylinders (alternate firings weaker) and small irregularity give the engine its lope.
    const double jitter = rng.Range(-0.0004, 0.0004);
    const double amplitude = (k % 2 ? 0.82 : 1.0) * rng.Range(0.92, 1.08);
    firings.push_back({k / kIdleFiringHz + jitter, amplitude});
  }
  AddFirings(out, firings, /*wrap=*/true, 1002);
  AddGustNoise(out, firings, /*wrap=*/true, 1003, 0.35f);
  RemoveMean(out);
  Saturate(out, 1.6);
  RemoveMean(out);
  out.NormalizePeak(0.8f);
  return out;
}

Buffer MakeEngineStart() {
  constexpr double kLength = 2.4;
  constexpr double kCatch = 0.62;
  const int frames = static_cast<int>(kLength * kRate);
  Buffer out(1, frames);
  Rng rng(2001);

  // The starter motor: a whine that drags at each compression, with a chuff of air.
  Oscillator starter;
  StateVariableFilter starterTone, chuffBand;
  for (int i = 0; i < static_cast<int>(0.75 * kRate); ++i) {
    const double t = double(i) / kRate;
    const double compression = 0.5 + 0.5 * std::cos(kTwoPi * 9.0 * t);
    const double hz = 150 + 50 * (1 - compression) + 30 * SmoothStep(t / 0.3);
    const double whine = starterTone.Process(starter.Saw(hz), 900, 0.9).low;
    const double chuff = chuffBand.Process(rng.Bipolar(), 700, 1.2).band * std::pow(compression, 6);
    const double fade = 1 - SmoothStep((t - kCatch) / 0.12);
    out.at(i, 0) += static_cast<float>((0.35 * whine * (0.55 + 0.45 * (1 - compression)) + 0.6 * chuff) *
                                       SmoothStep(t / 0.02) * fade);
  }

  // It catches, flares well past idle and settles.
  auto rate = [&](double t) {
    if (t < 0.72) return 14 + (30 - 14) * (t - kCatch) / (0.72 - kCatch);
    if (t < 0.95) return 30 + (100 - 30) * SmoothStep((t - 0.72) / 0.23);
    return kIdleFiringHz + 45 * std::exp(-(t - 0.95) / 0.15) + 1.5 * std::sin(kTwoPi * 1.7 * t);
  };
  Rng catchRng(2002);
  auto amplitude = [&](double t) {
    if (t < 0.75) return catchRng.Range(0.35, 0.9);
    if (t < 1.0) return 1.1;
    return 0.9 * catchRng.Range(0.93, 1.07);
  };
  const std::vector<Firing> firings = FiringsAtRate(kCatch, kLength, rate, amplitude);
  AddFirings(out, firings, /*wrap=*/false, 2003);
  AddGustNoise(out, firings, /*wrap=*/false, 2004, 0.35f);

  OnePole dcBlock;
  for (float& s : out.samples) s = static_cast<float>(dcBlock.HighPass(s, 25));
  Saturate(out, 1.6);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    out.at(i, 0) *= static_cast<float>(1 - SmoothStep((t - 1.8) / (kLength - 1.8)));
  }
  out.NormalizePeak(0.85f);
  return out;
}

}  // namespace snd
