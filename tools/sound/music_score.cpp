#include "tools/sound/music_score.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sound/dsp.h"

namespace snd {

namespace {

constexpr long kStep = kMusicStepFrames;
constexpr int kStepsPerBar = 16;
constexpr int kBars = 24;

struct Chord {
  int bassNote;  // MIDI
  bool minor;
  bool leading;  // the E major that pulls back to A minor (G sharp instead of G)
};

constexpr Chord Am{33, true, false}, F{29, false, false}, C{36, false, false}, G{31, false, false}, E{28, false, true};

// Section 1 states the progression, section 2 lifts to F-G and turns on E, section 3 returns and its last bar,
// E, leads back to the top.
constexpr std::array<Chord, kBars> kChords = {Am, F, C,  G,  Am, F, C, G,  //
                                              F,  G, Am, Am, F,  G, E, E,  //
                                              Am, F, C,  G,  Am, F, G, E};

std::array<int, 3> ChordTones(const Chord& c) {
  return {c.bassNote % 12, (c.bassNote + (c.minor ? 3 : 4)) % 12, (c.bassNote + 7) % 12};
}

bool InScale(int note, const Chord& c) {
  // A natural minor; over E major the seventh is raised.
  static constexpr std::array<bool, 12> kMinor = {true,  false, true,  false, true,  true,
                                                  false, true,  false, true,  false, true};
  const int pc = ((note % 12) + 12) % 12;
  if (c.leading) return pc == 8 || (pc != 7 && kMinor[pc]);
  return kMinor[pc];
}

bool IsChordTone(int note, const Chord& c) {
  for (int t : ChordTones(c))
    if (((note % 12) + 12) % 12 == t) return true;
  return false;
}

int NearestChordTone(int from, const Chord& c, int lo, int hi) {
  int best = from;
  int bestDistance = 100;
  for (int n = lo; n <= hi; ++n)
    if (IsChordTone(n, c) && std::abs(n - from) < bestDistance) {
      best = n;
      bestDistance = std::abs(n - from);
    }
  return best;
}

int ScaleStep(int from, int steps, const Chord& c) {
  int n = from;
  const int dir = steps > 0 ? 1 : -1;
  for (int s = 0; s != steps; s += dir) {
    n += dir;
    while (!InScale(n, c)) n += dir;
  }
  return n;
}

struct Onset {
  int step, length;
};
using Rhythm = std::vector<Onset>;

const std::vector<Rhythm>& MotifRhythms() {
  static const std::vector<Rhythm> k = {
      {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
      {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
      {{0, 6}, {6, 2}, {8, 6}, {14, 2}},
      {{2, 2}, {4, 2}, {6, 2}, {8, 3}, {11, 3}, {14, 2}},
      {{0, 2}, {2, 1}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
  };
  return k;
}

const std::vector<Rhythm>& EndingRhythms() {
  static const std::vector<Rhythm> k = {
      {{0, 4}, {4, 4}, {8, 8}},
      {{0, 2}, {2, 2}, {4, 12}},
      {{0, 3}, {3, 3}, {6, 10}},
  };
  return k;
}

class Composer {
 public:
  explicit Composer(uint64_t seed) : rng_(seed) {}

  Score Compose() {
    score_.stepFrames = kStep;
    score_.beatFrames = kStep * 4;
    score_.loopFrames = kStep * kStepsPerBar * kBars;
    for (int bar = 0; bar < kBars; ++bar) {
      Drums(bar);
      Bass(bar);
      Pad(bar);
      if (bar < 8 || bar >= 16) Arp(bar);
    }
    // Two themes; each is a 4-bar question and its 4-bar answer.
    const uint64_t themeA = rng_.Next(), themeB = rng_.Next();
    Phrase(0, themeA, 69, false, false);
    Phrase(4, themeA, 69, true, false);
    Phrase(8, themeB, 76, false, false);
    Phrase(12, themeB, 76, true, false);
    // The return of the first theme, doubled an octave down for weight.
    Phrase(16, themeA, 69, false, true);
    Phrase(20, themeA, 69, true, true);
    return score_;
  }

 private:
  void Add(Part part, int bar, double step, double lengthSteps, double pitch, float velocity) {
    const long start = static_cast<long>((bar * kStepsPerBar + step) * kStep);
    score_.notes.push_back({part, start, static_cast<long>(lengthSteps * kStep), pitch, velocity});
  }

  void Drums(int bar) {
    const bool breakdown = bar >= 16 && bar < 20;  // a lighter beat before the last climb
    const bool fill = bar == kBars - 1 || bar == 15;
    if (bar % 8 == 0) Add(Part::Crash, bar, 0, 16, 0, 0.9f);
    for (int s = 0; s < kStepsPerBar; s += 4)
      if (!breakdown || s % 8 == 0) Add(Part::Kick, bar, s, 4, 0, 1.0f);
    if (!breakdown) Add(Part::Kick, bar, 14, 2, 0, 0.55f);  // a pickup into the next bar
    for (int s : {4, 12}) Add(Part::Snare, bar, s, 4, 0, 0.9f);
    if (fill)
      for (int s = 13; s < 16; ++s) Add(Part::Snare, bar, s, 1, 0, 0.45f + 0.15f * (s - 13));
    for (int s = 0; s < kStepsPerBar; ++s) {
      if (breakdown && s % 2) continue;
      if (s % 4 == 2)
        Add(Part::OpenHat, bar, s, 2, 0, 0.6f);
      else
        Add(Part::ClosedHat, bar, s, 1, 0, s % 2 ? 0.35f : 0.6f + 0.1f * static_cast<float>(rng_.Uniform()));
    }
  }

  void Bass(int bar) {
    // Driving eighths and sixteenths, root with octave kicks and a fifth.
    static constexpr std::array<int, 16> kPattern = {0, -1, 0, 0, 12, -1, 0, -1, 0, -1, 0, 0, 12, -1, 7, -1};
    const Chord& c = kChords[bar];
    for (int s = 0; s < kStepsPerBar; ++s) {
      if (kPattern[s] < 0) continue;
      const bool held = s + 1 < kStepsPerBar && kPattern[s + 1] < 0;
      Add(Part::Bass, bar, s, held ? 1.8 : 0.85, c.bassNote + kPattern[s], s % 4 == 0 ? 1.0f : 0.8f);
    }
  }

  // The chord's tones placed between A3 and G#4.
  std::array<int, 3> Voicing(const Chord& c) const {
    std::array<int, 3> v{};
    const auto tones = ChordTones(c);
    for (int i = 0; i < 3; ++i) v[i] = 57 + ((tones[i] - 57 % 12) + 12) % 12;
    std::sort(v.begin(), v.end());
    return v;
  }

  void Pad(int bar) {
    for (int n : Voicing(kChords[bar])) Add(Part::Pad, bar, 0, 16, n, 0.8f);
  }

  void Arp(int bar) {
    const auto v = Voicing(kChords[bar]);
    const std::array<int, 4> tones = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
    static constexpr std::array<int, 8> kOrder = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int s = 0; s < kStepsPerBar; ++s) Add(Part::Arp, bar, s, 0.9, tones[kOrder[s % 8]], s % 4 == 0 ? 0.9f : 0.6f);
  }

  // A 4-bar phrase from its theme's seed: the question and the answer share their first two bars; the answer
  // lands on its last chord's root, the question on another chord tone.
  void Phrase(int firstBar, uint64_t theme, int centre, bool answer, bool doubled) {
    Rng motif(theme);
    const Rhythm& r1 = MotifRhythms()[motif.Below(static_cast<int>(MotifRhythms().size()))];
    const Rhythm& r2 = MotifRhythms()[motif.Below(static_cast<int>(MotifRhythms().size()))];
    const Rhythm& ending = EndingRhythms()[motif.Below(static_cast<int>(EndingRhythms().size()))];
    const int lo = centre - 5, hi = centre + 10;
    int note = NearestChordTone(centre, kChords[firstBar], lo, hi);
    for (int b = 0; b < 4; ++b) {
      const int bar = firstBar + b;
      const Chord& c = kChords[bar];
      // Bars 3 and 4 of the answer follow their own path.
      Rng local(b < 2 ? theme + 17 * b : theme + 17 * b + (answer ? 1000 : 0));
      const Rhythm& rhythm = b == 3 ? ending : (b == 1 ? r2 : r1);
      for (size_t i = 0; i < rhythm.size(); ++i) {
        const Onset& o = rhythm[i];
        // The line leans toward an arch: up a fifth or so mid-phrase, back down by its end.
        const double where = (b * kStepsPerBar + o.step) / double(4 * kStepsPerBar);
        const int target = centre + static_cast<int>(std::lround(7 * std::sin(3.141592653589793 * where)));
        const int toward = target > note ? 1 : (target < note ? -1 : (local.Uniform() < 0.5 ? 1 : -1));
        const bool last = b == 3 && i + 1 == rhythm.size();
        if (last) {
          const int home = answer ? c.bassNote % 12 : ChordTones(c)[local.Below(2) + 1];
          int best = note, bestDistance = 100;
          for (int n = lo; n <= hi; ++n)
            if ((n % 12) == home && std::abs(n - note) < bestDistance) best = n, bestDistance = std::abs(n - note);
          note = best;
        } else {
          // Mostly steps, sometimes a skip, now and then against the contour.
          const int size = local.Uniform() < 0.7 ? 1 : (local.Uniform() < 0.8 ? 2 : 3);
          const int dir = local.Uniform() < 0.75 ? toward : -toward;
          int next = ScaleStep(note, dir * size, c);
          if (next < lo || next > hi) next = ScaleStep(note, -dir * size, c);
          // Strong beats land on the chord.
          note = o.step % 8 == 0 ? NearestChordTone(next, c, lo, hi) : next;
        }
        const double legato = o.length >= 4 ? 0.92 : 0.8;
        const float velocity = o.step % 4 == 0 ? 0.95f : 0.8f;
        Add(Part::Lead, bar, o.step, o.length * legato, note, velocity);
        if (doubled) Add(Part::Lead, bar, o.step, o.length * legato, note - 12, velocity * 0.6f);
      }
    }
  }

  Rng rng_;
  Score score_;
};

}  // namespace

Score ComposeRaceMusic(uint64_t seed) { return Composer(seed).Compose(); }

}  // namespace snd
