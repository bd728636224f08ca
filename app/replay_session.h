#pragma once
// The replays of a run. A normal run records each race (from the race scene's start to its end) and keeps the last
// one in "<save folder>/replays/last.replay" when the race scene ends or the program does; `--save none` keeps
// none. `--replay FILE` plays one back instead: the save lives in memory, filled from the replay, ads are off, and
// the race runs again frame for frame; a damaged file is moved aside, one of another version refused.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/headless_loop.h"

namespace cr {
class ReplayPlayer;
class ReplayRecorder;
class Runtime;
}  // namespace cr

namespace app {

class ReplaySession {
 public:
  explicit ReplaySession(cr::Runtime& runtime);
  ~ReplaySession();  // keeps a recording under way

  static std::filesystem::path LastReplayPath(const std::filesystem::path& saveFile);
  static std::string GameVersion(const cr::Runtime& runtime);

  // `autopilot` tells whether the car AI drives, which a replay repeats (so its dump is the same).
  void Record(const std::filesystem::path& saveFile, std::function<bool()> autopilot);
  // Sets the game where the replay starts and wakes its scene; false with `error` for the player.
  bool Play(const std::filesystem::path& file, bool& autopilot, std::string& error);
  // Writes the recording under way, if any.
  void Keep();

  const FramePacer* pacer() const { return player_ ? &pacer_ : nullptr; }
  const cr::ReplayPlayer* player() const { return player_.get(); }

 private:
  void DeviceKey(int key, bool down);

  cr::Runtime& rt_;
  std::filesystem::path keepAt_;
  std::unique_ptr<cr::ReplayRecorder> recorder_;
  std::unique_ptr<cr::ReplayPlayer> player_;
  FramePacer pacer_;
  float turn_ = 0, zoom_ = 0;
};

}  // namespace app
