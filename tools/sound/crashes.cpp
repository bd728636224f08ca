// Three different impacts, so repeated crashes do not sound copied: each is a thump, a crunch, ringing metal
// and scattering debris in different amounts, plus glass (2) or a scrape (3).
#include <cmath>

#include "tools/sound/impacts.h"
#include "tools/sound/sounds.h"

namespace snd {

namespace {

struct CrashRecipe {
  uint64_t seed;
  double length;
  double thumpHz, thump;
  double crunch;
  double metalLowHz, metalHighHz, metal, bounceAt;
  int debris;
  double glass;
  double scrape;
};

// The pitch factor sinks from hz towards 0.4 of it, so 90 Hz slides towards 36. By the 0.6 s
// cut-off the envelope is below one percent, which makes stopping there inaudible.
void AddThump(Buffer& out, double hz, double gain) {
  for (int i = 0; i < static_cast<int>(0.6 * kRate) && i < out.frames(); ++i) {
    const double t = double(i) / kRate;
    const double f = hz * (0.4 + 0.6 * std::exp(-t / 0.05));
    out.at(i, 0) += static_cast<float>(gain * std::sin(kTwoPi * f * t) * Percussive(t, 0.001, 0.12));
  }
}

// Many tiny cracks in the first quarter second: the body crumpling.
void AddCrunch(Buffer& out, Rng& rng, double gain) {
  // Both bursts start at time zero, a bright one and a low, shorter and slightly louder one, so
  // the scattered cracks grow out of one solid hit.
  AddNoiseBurst(out, rng, 0.0, 0.0008, 0.07, 1800, 0.7, gain);
  AddNoiseBurst(out, rng, 0.0, 0.0005, 0.03, 400, 0.6, gain * 1.2);
  for (int g = 0; g < 60; ++g) {
    // The power crowds the cracks towards the start: a draw of 0.5 lands at about 0.077 s, not
    // 0.125.
    const double at = 0.25 * std::pow(rng.Uniform(), 1.7);
    // Later cracks are weaker. Since at stays below 0.25, the last factor never falls under 0.375
    // and cannot flip the sign.
    AddNoiseBurst(out, rng, at, 0.0003, rng.Range(0.002, 0.012), rng.Range(900, 4500), 1.5,
                  gain * rng.Range(0.3, 1.0) * (1 - at * 2.5));
  }
}

// Filtered noise and a sine screech follow the same wandering pitch, so they are heard as one
// surface dragging.
void AddScrape(Buffer& out, Rng& rng, double gain) {
  StateVariableFilter band;
  const double start = 0.15, end = 1.0;
  double phase = 0;
  for (int i = static_cast<int>(start * kRate); i < static_cast<int>(end * kRate) && i < out.frames(); ++i) {
    const double t = double(i) / kRate;
    const double u = (t - start) / (end - start);
    // The level rises over the first tenth of the span, holds to the middle at 0.575 s, then fades
    // to zero at 1.0 s.
    const double env = SmoothStep(u / 0.1) * (1 - SmoothStep((u - 0.5) / 0.5));
    const double hz = 850 + 180 * std::sin(kTwoPi * 2.3 * t) + 90 * std::sin(kTwoPi * 7.1 * t);
    const double noise = band.Process(rng.Bipolar(), hz, 3.0).band;
    const double screech = 0.25 * std::sin(kTwoPi * phase);
    // The pitch changes on every sample, so the phase is summed step by step; computing it as
    // pitch times elapsed time would add sweeps of its own.
    phase += (hz * 0.82) / kRate;
    out.at(i, 0) += static_cast<float>(gain * env * (noise + screech) * (0.8 + 0.2 * rng.Uniform()));
  }
}

// All random layers draw from one generator in turn, so changing a count or the order of the
// layers alters everything drawn afterwards. Peak normalisation at the end means the gains in a
// recipe matter only relative to each other.
Buffer MakeCrash(const CrashRecipe& r) {
  Buffer out(1, static_cast<int>(r.length * kRate));
  Rng rng(r.seed);
  AddThump(out, r.thumpHz, r.thump);
  AddCrunch(out, rng, r.crunch);

  // The same modes are struck twice, so the bounce is heard as the same panel landing again, at
  // less than half the strength.
  const std::vector<Mode> panel = RandomModes(rng, 10, r.metalLowHz, r.metalHighHz, 0.12, 0.7);
  AddStrike(out, 0.0, panel, r.metal);
  AddStrike(out, r.bounceAt, panel, r.metal * 0.45);

  // Debris lands thinner and quieter as it settles.
  for (int d = 0; d < r.debris; ++d) {
    // An exponential spread: most pieces land early, a few late. The 0.95 keeps the logarithm
    // finite and limits the time to about 1.13 s; a draw of 0.5 gives about 0.31 s.
    const double at = 0.08 + 0.35 * -std::log(1 - rng.Uniform() * 0.95);
    // A piece too close to the end would be cut off while ringing. It is skipped before its modes
    // are drawn, so it uses up only one random number.
    if (at > r.length - 0.2) continue;
    const std::vector<Mode> bit = RandomModes(rng, 2, 1800, 6500, 0.008, 0.04);
    AddStrike(out, at, bit, r.metal * 0.35 * std::exp(-at / 0.6) * rng.Range(0.4, 1.0));
  }

  if (r.glass > 0) {
    AddNoiseBurst(out, rng, 0.005, 0.001, 0.05, 6000, 0.7, r.glass);
    for (int g = 0; g < 40; ++g) {
      // Shards fall between 0.02 and 0.72 s, denser at the start: a draw of 0.25 gives about 0.11
      // s.
      const double at = 0.02 + 0.7 * std::pow(rng.Uniform(), 1.5);
      const std::vector<Mode> shard = RandomModes(rng, 2, 3500, 9000, 0.03, 0.12);
      AddStrike(out, at, shard, r.glass * 0.5 * std::exp(-at / 0.5) * rng.Range(0.3, 1.0));
    }
  }
  if (r.scrape > 0) AddScrape(out, rng, r.scrape);

  OnePole dcBlock;
  // The filter runs before the fade so that the fade has the last word on the ending, and
  // normalising comes last so the peak really is 0.95.
  for (float& s : out.samples) s = static_cast<float>(dcBlock.HighPass(s, 30));
  const int fade = static_cast<int>(0.08 * kRate);
  // This counts back from the final frame, which is multiplied by zero. The recipe must be at
  // least as long as the 0.08 s fade.
  for (int i = 0; i < fade; ++i) out.at(out.frames() - 1 - i, 0) *= static_cast<float>(SmoothStep(double(i) / fade));
  out.NormalizePeak(0.95f);
  return out;
}

}  // namespace

Buffer MakeCrash1() {
  return MakeCrash({.seed = 5001,
                    .length = 1.8,
                    .thumpHz = 90,
                    .thump = 1.0,
                    .crunch = 0.9,
                    .metalLowHz = 280,
                    .metalHighHz = 3200,
                    .metal = 0.5,
                    .bounceAt = 0.22,
                    .debris = 14,
                    .glass = 0,
                    .scrape = 0});
}

// The non-zero glass gain switches on the noise burst and the 40 shards.
Buffer MakeCrash2() {
  return MakeCrash({.seed = 5002,
                    .length = 1.6,
                    .thumpHz = 110,
                    .thump = 0.8,
                    .crunch = 1.1,
                    .metalLowHz = 400,
                    .metalHighHz = 4200,
                    .metal = 0.3,
                    .bounceAt = 0.3,
                    .debris = 8,
                    .glass = 0.6,
                    .scrape = 0});
}

// The scrape ends at 1.0 s, so this length leaves it clear of the closing fade.
Buffer MakeCrash3() {
  return MakeCrash({.seed = 5003,
                    .length = 1.4,
                    .thumpHz = 130,
                    .thump = 0.6,
                    .crunch = 0.6,
                    .metalLowHz = 500,
                    .metalHighHz = 5000,
                    .metal = 0.35,
                    .bounceAt = 0.12,
                    .debris = 6,
                    .glass = 0,
                    .scrape = 0.5});
}

}  // namespace snd
