#pragma once
// A replay: where a scene started (the clock, the random source's state, every saved key, the values the game
// shares across scenes, the keys held) and, frame by frame, what came in from outside (the frame's length,
// whether a full-screen cover held the game, key events, button clicks and every value the game read of its
// axes). Played into the same build from the same start, the game makes the same frames again.
//
// File: engine/core/record_file.h around a body of little-endian fields; a replay of another format version or
// another game version is refused, never guessed at.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/time.h"

namespace cr {

struct ReplayKeyEvent {
  uint8_t key = 0;  // a cr::Key
  bool down = false;
  bool repeat = false;
  bool shift = false;
  bool cancelled = false;
};

struct ReplayFrame {
  double unscaledDelta = 0;
  bool suspended = false;
  std::vector<ReplayKeyEvent> keys;  // device key events before the frame
  std::vector<std::string> clicks;   // buttons clicked before the frame, by scene path
  // Buttons the frame's own key handling clicked (the UI's focus), in order: the replay's keys click them again.
  std::vector<std::string> frameClicks;
  uint8_t device = 0;  // the cr::InputDevice the player last touched, as the frame saw it
  // The values the game read of each axis during the frame, in order: axis index into ReplayData::axes.
  std::vector<std::pair<uint8_t, float>> reads;
};

struct ReplayData {
  std::string gameVersion;  // the build that recorded it
  std::string scene;        // the scene it starts in
  bool startedInFrame = false;  // the scene woke inside a frame (a load finishing) rather than before the first
  Time clock;                   // before the frame in which the scene woke (or at its LoadNow)
  double fixedAccumulator = 0;
  std::string randomState;
  std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> saveKeys;
  std::vector<std::pair<std::string, std::string>> context;  // what the game adds (its shared values)
  std::vector<uint8_t> heldKeys;
  std::vector<std::string> axes;
  std::vector<ReplayFrame> frames;

  double Seconds() const;  // of unscaled time
};

std::string EncodeReplay(const ReplayData& replay);

struct DecodedReplay {
  std::optional<ReplayData> replay;
  bool damaged = false;  // true: the bytes are broken; false with no replay: another format or game version
  std::string error;     // "<why>", for a message
};
// `gameVersion` is this build's; a replay of another is refused.
DecodedReplay DecodeReplay(std::string_view bytes, const std::string& gameVersion);

}  // namespace cr
