#pragma once
// The race music as notes: 24 bars at about 132 BPM in A minor, three 8-bar sections over a one-chord-per-bar
// progression. The last bar leads back into the first, so the piece loops.
#include <cstdint>
#include <vector>

namespace snd {

// 5000 frames a sixteenth (about 132 BPM): a whole number of frames per step keeps every note on the grid.
inline constexpr long kMusicStepFrames = 5000;

enum class Part { Kick, Snare, ClosedHat, OpenHat, Crash, Bass, Pad, Arp, Lead };

struct NoteEvent {
  Part part;
  long start;    // frame
  long length;   // frames
  double pitch;  // MIDI note number (unused by drums)
  float velocity;
};

struct Score {
  long stepFrames;  // one sixteenth note
  long beatFrames;
  long loopFrames;
  std::vector<NoteEvent> notes;
};

Score ComposeRaceMusic(uint64_t seed);

}  // namespace snd
