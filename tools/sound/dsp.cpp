/*
 * Generates and shapes audio one sample at a time. Oscillators and filters carry state between
 * calls, so each instance must serve one signal and be called exactly once per output sample, in
 * order. The envelopes are plain functions of time and can be evaluated anywhere.
 */
#include "tools/sound/dsp.h"

#include <algorithm>

namespace snd {

// A state of zero would stay zero for good, since shifts and xors of zero give zero.
uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits fill a double's precision exactly, so the result can reach 0 but never rounds up
// to 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// The remainder keeps the sign of the frame, hence the correction: in 100 frames, -3 becomes 97.
// The buffer must not be empty.
void Buffer::AddWrapped(long frame, int channel, float value) {
  const long n = frames();
  frame %= n;
  if (frame < 0) frame += n;
  at(static_cast<int>(frame), channel) += value;
}

float Buffer::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Buffer::Scale(float gain) {
  for (float& s : samples) s *= gain;
}

// A silent buffer is left alone, which avoids dividing by zero.
void Buffer::NormalizePeak(float target) {
  const float peak = Peak();
  if (peak > 0) Scale(target / peak);
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The correction runs from 0 up to 1 just before the wrap and from -1 back to 0 just after it.
// Subtracted from a saw, it makes both sides of the jump meet at 0.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator::Advance(double hz) {
  const double dt = hz / kRate;
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return dt;
}

double Oscillator::Sine(double hz) {
  const double value = std::sin(kTwoPi * phase_);
  Advance(hz);
  return value;
}

double Oscillator::Saw(double hz) {
  const double dt = hz / kRate;
  const double value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
  Advance(hz);
  return value;
}

double Oscillator::Square(double hz, double width) {
  const double dt = hz / kRate;
  double value = phase_ < width ? 1.0 : -1.0;
  value += PolyBlep(phase_, dt);
  // Shifts the phase so that the falling edge sits at 0, where the correction expects a step: with
  // width 0.25, phase 0.25 becomes 0.
  double shifted = phase_ + (1.0 - width);
  shifted -= std::floor(shifted);
  value -= PolyBlep(shifted, dt);
  Advance(hz);
  return value;
}

double Oscillator::Triangle(double hz) {
  // A leaky integral of the band-limited square.
  const double dt = hz / kRate;
  // Square already advances the phase, so advancing again here would double the pitch.
  const double sq = Square(hz);
  triState_ = dt * 4.0 * sq + (1.0 - dt) * triState_;
  return triState_;
}

StateVariableFilter::Out StateVariableFilter::Process(double x, double cutoffHz, double q) {
  if (cutoffHz != cutoff_ || q != q_) {  // tan() is the costly part; most filters hold their cutoff
    cutoff_ = cutoffHz;
    q_ = q;
    // The tangent blows up at half the sample rate, so the cutoff is held to 19845 Hz at most.
    const double g = std::tan(3.141592653589793 * std::clamp(cutoffHz, 10.0, kRate * 0.45) / kRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both states are updated only after v1 and v2 are computed from the old ones.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

double OnePole::LowPass(double x, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
  z_ += a * (x - z_);
  return z_;
}

double Percussive(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Time is rebased after each stage. With attack 0.1, hold 0.2 and release 0.4, t = 0.5 is 0.2 into
// the release and gives 0.5.
double Gate(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t < release) return 1 - t / release;
  return 0;
}

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(3.141592653589793 * x);
}

}  // namespace snd
