#pragma once
// The game's facts of the source assets (assets/facts.json), for a test or a benchmark that runs the game's
// scenes or counts its circuits and vehicles. A broken table throws, naming the file and the field.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "cr_build_paths.h"
#include "game/state/game_facts.h"

namespace crtest {

inline const GameFacts& LoadSourceFacts() {
  std::string error;
  if (!LoadGameFacts(std::filesystem::path(CR_SOURCE_ASSETS) / kGameFactsAsset, error)) throw std::runtime_error(error);
  return Facts();
}

}  // namespace crtest
