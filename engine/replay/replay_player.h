#pragma once
// Plays a replay: puts the runtime where the recording started (clock, random source, saved keys, keys held),
// wakes its scene the way it woke, and then gives each frame its recorded length, keys and clicks, and the game
// every axis value it read. Devices reach the game no more while it plays: their keys go to `onDeviceKey` (the
// replay's own camera keys) and pointers to `onDevicePointer` (its own answer to the buttons on screen). At the last frame it steps aside and the game runs on live.
//
// The game's own start values (its shared values) are the caller's to restore before Start.
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/replay/replay_data.h"

namespace cr {

class Runtime;

class ReplayPlayer final : public InputTap {
 public:
  ReplayPlayer(Runtime& runtime, ReplayData replay);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // The save store must be an empty one in memory (a replay never writes the player's save). False with `why`.
  bool Start(std::string& why);
  // Before each frame: the frame's length (`live` once it has ended); plays the frame's keys and clicks.
  double BeginFrame(double live);
  // At each frame's end.
  void EndFrame();
  bool playing() const { return playing_; }
  size_t frame() const { return next_; }
  size_t frames() const { return replay_.frames.size(); }
  // Reads that did not match the recording (the game went its own way): 0 for a faithful replay.
  size_t misses() const { return misses_; }

  std::function<void(Key key, bool down)> onDeviceKey;
  std::function<void(PointerPhase phase, int pointerId, Vector2 screenPos)> onDevicePointer;

  float Axis(std::string_view axis, float live) override;
  bool KeyEvent(const KeyStroke& stroke) override;
  bool Click(const std::string& buttonPath) override;
  bool Pointer(PointerPhase phase, int pointerId, Vector2 screenPos) override;

 private:
  void Stop();
  // The game stands still, and keys and pointers reach neither it nor its UI, as under a full-screen ad.
  void Block(bool blocked);

  Runtime& rt_;
  ReplayData replay_;
  bool playing_ = false;
  size_t next_ = 0;  // the frame under way (or next)
  std::vector<std::vector<float>> reads_;  // this frame's reads, per axis
  std::vector<size_t> readAt_;
  size_t frameClickAt_ = 0;  // of this frame's clicks by its own keys
  std::vector<float> last_;
  size_t misses_ = 0;
};

}  // namespace cr
