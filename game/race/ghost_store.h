#pragma once
// Where the best run of each circuit is kept: "ghosts/circuit<N>.ghost" in the save's folder (no save file, no
// ghosts). A ghost is written only after its best time was saved, and it counts only while the saved best time is
// its own, so a crash between the two can never pair a record with another run.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/race/ghost_run.h"

namespace cr {
class Logger;
}

// Empty when the save lives in memory only.
std::filesystem::path GhostPath(const std::filesystem::path& saveFile, int circuit);

struct LoadedGhost {
  std::optional<GhostRun> run;
  std::filesystem::path setAside;  // where a damaged or foreign file was moved, or empty
};

// The ghost of `circuit`, or none: a missing file is no ghost; a damaged one, one of another format or of another
// circuit is moved to "<file>.damaged-<timestamp>" and one warning names both paths.
LoadedGhost LoadGhost(const std::filesystem::path& file, int circuit, cr::Logger& log);

// The ghost of `circuit` in a ghost file's bytes, or nullopt with `why` (and `damaged` when the bytes are broken
// rather than of another format or circuit).
std::optional<GhostRun> ReadGhost(std::string_view bytes, int circuit, std::string& why, bool* damaged = nullptr);

// Written whole or not at all; false with one error line when it cannot be.
bool SaveGhost(const std::filesystem::path& file, const GhostRun& run, cr::Logger& log);
