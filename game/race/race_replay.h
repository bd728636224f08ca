#pragma once
// What the game records of a race for its replay: the race scene, the two driving axes, the values the game
// shares across scenes as they stood when the race began, and, in a time trial, the ghost it races against.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/race/ghost_run.h"

namespace cr {
class SaveStore;
}  // namespace cr

bool RecordsReplay(std::string_view sceneName);
std::vector<std::string> ReplayAxes();

// The ghost file the race about to start reads: its circuit's, in a time trial on a save with a file; else empty.
std::filesystem::path RaceGhostFile(const cr::SaveStore& prefs);
// The ghost of the race's circuit in a ghost file's bytes, or nullopt with `why` (`damaged`: broken bytes).
std::optional<GhostRun> RaceGhostIn(std::string_view bytes, std::string& why, bool* damaged = nullptr);
