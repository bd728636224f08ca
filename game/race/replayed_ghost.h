#pragma once
// The ghost a replayed time trial raced against. A replay plays on a save in memory, so it hands its race scene
// this (SceneContext::Provide) in place of the ghost file beside the save: the time trial shows this run, names
// the file the recorded race had, and keeps a new record in memory only, as it keeps the save.
#include <filesystem>
#include <optional>

#include "game/race/ghost_run.h"

struct ReplayedGhost {
  std::filesystem::path file;   // the ghost file of the recorded race
  std::optional<GhostRun> run;  // none when it raced none
};
