/*
 * Renders single notes into a stereo bus, adding to what is there. The note's part picks an
 * instrument, which creates fresh oscillators and filters for that note and computes it sample by
 * sample from time zero. Writes go through the wrapping add, so a tail that passes the end of the
 * loop continues at its beginning. Starts and lengths arrive in frames, while the envelopes work
 * in seconds.
 */
#include "tools/sound/music_instruments.h"

#include <cmath>

namespace snd {

namespace {

// Constant-power pan, -1 left to 1 right.
struct Pan {
  // The squares of the two gains sum to 1 at any position; in the centre both are about 0.707.
  float left, right;
  explicit Pan(double p)
      : left(static_cast<float>(std::cos((p + 1) * 3.141592653589793 / 4))),
        right(static_cast<float>(std::sin((p + 1) * 3.141592653589793 / 4))) {}
};

// The voice is called once per frame, in order, because it advances oscillators and filters. Both
// channels share that one value; calling it per channel would double the pitch.
template <typename Voice>
void Render(Buffer& bus, long start, double seconds, Pan pan, Voice voice) {
  const long frames = static_cast<long>(seconds * kRate);
  for (long i = 0; i < frames; ++i) {
    const double v = voice(double(i) / kRate);
    bus.AddWrapped(start + i, 0, static_cast<float>(v * pan.left));
    bus.AddWrapped(start + i, 1, static_cast<float>(v * pan.right));
  }
}

// Amplitude that rises over `attack`, holds while the key is down, and dies over `release` after.
double KeyEnvelope(double t, double held, double attack, double release) {
  const double rise = std::min(1.0, t / attack);
  if (t <= held) return rise;
  // The release is a straight line: with held 0.2 and release 0.1, t = 0.25 gives half. Callers
  // render at least the release time beyond the held time, so notes reach zero before they stop.
  return rise * std::max(0.0, 1.0 - (t - held) / release);
}

void Kick(const NoteEvent& n, Buffer& bus, Rng& rng) {
  Oscillator osc;
  OnePole clickFilter;
  Render(bus, n.start, 0.4, Pan(0), [&](double t) {
    // The pitch drops from 161 Hz towards 46, passing about 88 after 0.032 s. The oscillator sums
    // its phase, so the sweep stays smooth.
    const double hz = 46 + 115 * std::exp(-t / 0.032);
    const double body = osc.Sine(hz) * Percussive(t, 0.001, 0.15);
    const double click = clickFilter.LowPass(rng.Bipolar(), 4000) * std::exp(-t / 0.002);
    // The tanh thickens the hit and keeps it within the note's velocity.
    return n.velocity * std::tanh(1.6 * (body + 0.4 * click));
  });
}

void Snare(const NoteEvent& n, Buffer& bus, Rng& rng) {
  Oscillator low, high;
  StateVariableFilter noiseFilter;
  Render(bus, n.start, 0.3, Pan(0.05), [&](double t) {
    // The tone dies more than twice as fast as the noise, leaving a rattling tail.
    const double tone = (low.Sine(185) + 0.6 * high.Sine(330)) * Percussive(t, 0.001, 0.045);
    const double noise = noiseFilter.Process(rng.Bipolar(), 3800, 0.55).band * Percussive(t, 0.001, 0.11);
    return n.velocity * (0.55 * tone + 1.1 * noise);
  });
}

// Closed and open hats differ only in the decay, which also sets the rendered time: 0.035 gives
// 0.21 s and 0.2 gives 1.2 s.
void Hat(const NoteEvent& n, Buffer& bus, Rng& rng, double decay) {
  StateVariableFilter filter;
  Render(bus, n.start, decay * 6, Pan(0.3), [&](double t) {
    return 0.4 * n.velocity * filter.Process(rng.Bipolar(), 8000, 0.7).high * Percussive(t, 0.0008, decay);
  });
}

// A ringing cymbal: six detuned squares (the classic metallic cluster) plus bright noise.
void Crash(const NoteEvent& n, Buffer& bus, Rng& rng) {
  // These values are in hertz.
  static constexpr double kHz[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Oscillator osc[6];
  StateVariableFilter metalFilter, noiseFilter;
  Render(bus, n.start, 2.2, Pan(-0.35), [&](double t) {
    double metal = 0;
    // Four times the table puts the fundamentals between about 821 and 3200 Hz. The high-pass at
    // 7000 then leaves mainly their upper harmonics, which make the shimmer.
    for (int i = 0; i < 6; ++i) metal += osc[i].Square(kHz[i] * 4);
    const double m = metalFilter.Process(metal / 6, 7000, 0.8).high;
    const double noise = noiseFilter.Process(rng.Bipolar(), 6000, 0.6).high;
    return 0.6 * n.velocity * (0.5 * m + 0.7 * noise) * Percussive(t, 0.002, 0.55);
  });
}

void Bass(const NoteEvent& n, Buffer& bus) {
  const double hz = MidiToHz(n.pitch);
  const double held = double(n.length) / kRate;
  Oscillator a, b, sub;
  StateVariableFilter filter;
  Render(bus, n.start, held + 0.03, Pan(0), [&](double t) {
    const double raw = a.Saw(hz) + 0.5 * b.Saw(hz * 1.005) + 0.6 * sub.Sine(hz);
    // Velocity opens the filter instead of scaling the output: at 1 the cutoff starts at 1700 Hz,
    // at 0.5 at 950, and both close towards 200. Harder notes are therefore brighter.
    const double cutoff = 200 + 1500 * n.velocity * std::exp(-t / 0.07);
    const double v = filter.Process(raw, cutoff, 1.3).low;
    return 0.8 * std::tanh(2.0 * v) * KeyEnvelope(t, held, 0.002, 0.025);
  });
}

// Two saws a few cents apart, one per side: a wide, soft chord bed.
void Pad(const NoteEvent& n, Buffer& bus) {
  const double hz = MidiToHz(n.pitch);
  const double held = double(n.length) / kRate;
  // Spread starting phases keep the four saws from jumping together at the start of the note.
  Oscillator l1(0.0), l2(0.31), r1(0.57), r2(0.83);
  StateVariableFilter fl, fr;
  const long frames = static_cast<long>((held + 0.3) * kRate);
  // The two sides carry different signals, so this loop writes them itself instead of panning one
  // voice.
  for (long i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double env = n.velocity * KeyEnvelope(t, held, 0.05, 0.3);
    // The main saws sit about 8 cents flat on the left and 8 sharp on the right, each with a
    // quieter one roughly an octave above.
    const double left = fl.Process(l1.Saw(hz * 0.9954) + 0.5 * l2.Saw(hz * 2.003), 1700, 0.7).low;
    const double right = fr.Process(r1.Saw(hz * 1.0046) + 0.5 * r2.Saw(hz * 1.997), 1700, 0.7).low;
    bus.AddWrapped(n.start + i, 0, static_cast<float>(env * left));
    bus.AddWrapped(n.start + i, 1, static_cast<float>(env * right));
  }
}

void Arp(const NoteEvent& n, Buffer& bus) {
  const double hz = MidiToHz(n.pitch);
  const double held = double(n.length) / kRate;
  Oscillator osc;
  StateVariableFilter filter;
  // Alternate sides by sixteenth, so the arpeggio bounces across the stereo field.
  const bool odd = (n.start / kMusicStepFrames) % 2 != 0;
  Render(bus, n.start, held + 0.04, Pan(odd ? 0.4 : -0.4), [&](double t) {
    const double v = filter.Process(osc.Square(hz, 0.25), 1800 + 3200 * std::exp(-t / 0.03), 1.1).low;
    // The pluck dies away even while the key is held; the key envelope only makes sure the note
    // closes after it.
    return n.velocity * v * Percussive(t, 0.002, 0.09) * KeyEnvelope(t, held, 0.001, 0.04);
  });
}

// Two detuned saws and a square an octave below, with delayed vibrato: the melody.
void Lead(const NoteEvent& n, Buffer& bus) {
  const double hz = MidiToHz(n.pitch);
  const double held = double(n.length) / kRate;
  Oscillator a, b(0.4), c(0.7), vibrato;
  StateVariableFilter filter;
  Render(bus, n.start, held + 0.1, Pan(-0.1), [&](double t) {
    // Vibrato starts after 0.12 s and reaches its full 0.18 semitone at 0.37 s, so short notes
    // stay steady.
    const double depth = 0.18 * SmoothStep((t - 0.12) / 0.25);
    // Dividing by 12 turns semitones into octaves: at full depth 440 Hz peaks near 444.6. The
    // vibrato oscillator runs even while the depth is zero.
    const double f = hz * std::pow(2.0, depth * vibrato.Sine(5.5) / 12);
    const double raw = a.Saw(f * 1.003) + b.Saw(f * 0.997) + 0.35 * c.Square(f * 0.5);
    const double cutoff = 1800 + 2600 * std::exp(-t / 0.12);
    const double v = filter.Process(raw, cutoff, 1.0).low;
    const double env = KeyEnvelope(t, held, 0.006, 0.09) * (0.82 + 0.18 * std::exp(-t / 0.1));
    return n.velocity * v * env;
  });
}

}  // namespace

// The seed affects only the drums and cymbal, so giving each hit its own seed varies their noise.
// There is no default case: a part without an entry here makes no sound.
void RenderNote(const NoteEvent& note, Buffer& bus, uint64_t seed) {
  Rng rng(seed);
  switch (note.part) {
    case Part::Kick:
      return Kick(note, bus, rng);
    case Part::Snare:
      return Snare(note, bus, rng);
    case Part::ClosedHat:
      return Hat(note, bus, rng, 0.035);
    case Part::OpenHat:
      return Hat(note, bus, rng, 0.2);
    case Part::Crash:
      return Crash(note, bus, rng);
    case Part::Bass:
      return Bass(note, bus);
    case Part::Pad:
      return Pad(note, bus);
    case Part::Arp:
      return Arp(note, bus);
    case Part::Lead:
      return Lead(note, bus);
  }
}

}  // namespace snd
