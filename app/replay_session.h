#pragma once
// The replays of a run. A normal run records each race (from the race scene's start to its end) and keeps the last
// one in "<save folder>/replays/last.replay" when the race scene ends or the program does; `--save none` keeps
// none. `--replay FILE` plays one back instead: the save lives in memory, filled from the replay, ads are off, and
// the race runs again frame for frame; a damaged file is moved aside, one of another version refused.
//
// A time trial's replay names the ghost its race raced against by content hash, and that ghost is kept beside it
// ("last.ghost" beside "last.replay"). Played back, the race shows that ghost and its splits again; when the
// ghost is missing or is not that one, a warning says so and the replay plays without a ghost.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_loop.h"
#include "engine/input/input.h"
#include "game/race/ghost_run.h"
#include "game/race/replay_controls.h"

namespace cr {
class ReplayPlayer;
class ReplayRecorder;
class Runtime;
}  // namespace cr
struct ReplayedGhost;
class ReplayCamera;

namespace app {

class ReplaySession {
 public:
  explicit ReplaySession(cr::Runtime& runtime);
  ~ReplaySession();  // keeps a recording under way

  static std::filesystem::path LastReplayPath(const std::filesystem::path& saveFile);
  static std::filesystem::path GhostBeside(const std::filesystem::path& replayFile);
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
  void DevicePointer(cr::PointerPhase phase, int id, cr::Vector2 at);
  ReplayCamera* Camera();
  void SwitchCamera(bool orbit);
  void TogglePause();
  // Names the race's ghost in the replay's start values and holds its bytes until the replay is kept.
  void NoteGhost(std::vector<std::pair<std::string, std::string>>& context);
  // The ghost beside a replay, if it is the one named by `hash`; else none, with a warning.
  std::optional<GhostRun> GhostOf(const std::filesystem::path& replayFile, const std::string& hash);

  cr::Runtime& rt_;
  std::filesystem::path keepAt_;
  std::unique_ptr<cr::ReplayRecorder> recorder_;
  std::unique_ptr<cr::ReplayPlayer> player_;
  std::string ghost_;  // the ghost file the race under record raced against
  std::unique_ptr<ReplayedGhost> replayedGhost_;
  FramePacer pacer_;
  float turn_ = 0, zoom_ = 0;
  bool paused_ = false;
  std::map<int, ReplayControl> pressed_;  // what each pointer went down on
};

}  // namespace app
