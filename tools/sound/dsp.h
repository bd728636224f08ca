#pragma once
// Small building blocks for the generated sounds: a seeded noise source, oscillators, filters, envelopes and
// a sample buffer. Everything is deterministic so that a build always writes the same bytes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace snd {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586;

// xorshift64*: fast, and the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next();
  double Uniform();                               // [0, 1)
  double Bipolar() { return Uniform() * 2 - 1; }  // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return static_cast<int>(Uniform() * n); }

 private:
  uint64_t state_;
};

// Interleaved float samples in [-1, 1] before export.
struct Buffer {
  int channels = 1;
  std::vector<float> samples;

  Buffer() = default;
  Buffer(int channelCount, int frameCount) : channels(channelCount), samples(size_t(channelCount) * frameCount) {}
  int frames() const { return static_cast<int>(samples.size() / channels); }
  float& at(int frame, int channel) { return samples[size_t(frame) * channels + channel]; }
  float at(int frame, int channel) const { return samples[size_t(frame) * channels + channel]; }
  // Adds into a frame; on a loop the index wraps, so tails ringing past the end land at the start.
  void AddWrapped(long frame, int channel, float value);
  float Peak() const;
  void Scale(float gain);
  void NormalizePeak(float target);
};

double MidiToHz(double note);

// Band-limited step correction for saw and square oscillators (t: phase in [0, 1), dt: phase step).
double PolyBlep(double t, double dt);

// A phase accumulator; each call advances by one sample at `hz`.
class Oscillator {
 public:
  explicit Oscillator(double startPhase = 0) : phase_(startPhase) {}
  double Sine(double hz);
  double Saw(double hz);
  double Square(double hz, double width = 0.5);
  double Triangle(double hz);
  double phase() const { return phase_; }

 private:
  double Advance(double hz);  // returns the phase step
  double phase_;
  double triState_ = 0;
};

// Topology-preserving state-variable filter (stable under fast cutoff changes).
class StateVariableFilter {
 public:
  struct Out {
    double low, band, high;
  };
  Out Process(double x, double cutoffHz, double q);

 private:
  double ic1_ = 0, ic2_ = 0;
  double cutoff_ = -1, q_ = -1;  // the coefficients below are for these
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 0;
};

class OnePole {
 public:
  double LowPass(double x, double cutoffHz);
  double HighPass(double x, double cutoffHz) { return x - LowPass(x, cutoffHz); }

 private:
  double z_ = 0;
};

// Runs a stateful per-sample effect over a looping mono signal twice, so the output of the second pass starts
// in the state the end of the loop leaves behind: the filtered loop is seamless.
template <typename Effect>
std::vector<float> FilterLoop(const std::vector<float>& in, Effect effect) {
  std::vector<float> out(in.size());
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(effect(in[i]));
  return out;
}

// Attack-then-exponential-decay envelope at `t` seconds after the start.
double Percussive(double t, double attack, double decay);
// Linear attack, hold, linear release; 0 outside [0, attack + hold + release].
double Gate(double t, double attack, double hold, double release);
// Raised-cosine fade for smooth edges, 0 at x <= 0 and 1 at x >= 1.
double SmoothStep(double x);

}  // namespace snd
