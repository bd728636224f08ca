// Mixes the race music from its score: drums, bass, a pumping pad and arpeggio, and the lead through a
// ping-pong echo. Every stage wraps round the loop, so its end flows into its start.
#include <cmath>

#include "tools/sound/music_instruments.h"
#include "tools/sound/music_score.h"
#include "tools/sound/sounds.h"

namespace snd {

namespace {

enum Bus { kDrums, kBass, kPad, kArp, kLead, kBusCount };

Bus BusOf(Part part) {
  switch (part) {
    case Part::Bass:
      return kBass;
    case Part::Pad:
      return kPad;
    case Part::Arp:
      return kArp;
    case Part::Lead:
      return kLead;
    default:
      return kDrums;
  }
}

// The pad and arpeggio duck after every kick and swell back: the beat breathes. The duck eases in over a few
// milliseconds so it never clicks.
double Pump(long frame, long beatFrames) {
  const double t = double(frame % beatFrames) / kRate;
  return 1.0 - 0.55 * std::min(1.0, t / 0.004) * std::exp(-t / 0.11);
}

// Echoes alternate left and right, each `delay` frames after the last, darker every time round.
Buffer PingPong(const Buffer& dry, long delay, double feedback) {
  const long n = dry.frames();
  Buffer wet(2, static_cast<int>(n));
  OnePole toneL, toneR;
  for (int pass = 0; pass < 3; ++pass)
    for (long i = 0; i < n; ++i) {
      const int from = static_cast<int>((i - delay + n) % n);
      const double in = 0.5 * (dry.at(from, 0) + dry.at(from, 1));
      wet.at(static_cast<int>(i), 0) = static_cast<float>(toneL.LowPass(in + feedback * wet.at(from, 1), 3500));
      wet.at(static_cast<int>(i), 1) = static_cast<float>(toneR.LowPass(wet.at(from, 0), 3500));
    }
  return wet;
}

}  // namespace

Buffer MakeRaceMusic() {
  const Score score = ComposeRaceMusic(6001);
  const int frames = static_cast<int>(score.loopFrames);
  std::vector<Buffer> buses(kBusCount, Buffer(2, frames));
  uint64_t hit = 0;
  for (const NoteEvent& note : score.notes) RenderNote(note, buses[BusOf(note.part)], 6100 + hit++);

  const Buffer echo = PingPong(buses[kLead], score.stepFrames * 3, 0.38);
  Buffer mix(2, frames);
  for (int i = 0; i < frames; ++i) {
    const double pump = Pump(i, score.beatFrames);
    for (int ch = 0; ch < 2; ++ch)
      mix.at(i, ch) = static_cast<float>(1.0 * buses[kDrums].at(i, ch) + 0.55 * buses[kBass].at(i, ch) +
                                         pump * (0.22 * buses[kPad].at(i, ch) + 0.16 * buses[kArp].at(i, ch)) +
                                         0.30 * buses[kLead].at(i, ch) + 0.20 * echo.at(i, ch));
  }
  // Gentle saturation instead of a limiter: it has no memory, so it cannot disturb the loop point.
  mix.NormalizePeak(1.4f);
  for (float& s : mix.samples) s = std::tanh(s);
  mix.NormalizePeak(0.89f);
  return mix;
}

}  // namespace snd
