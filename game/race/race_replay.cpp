/*
 * Answers what a replay needs to know about a race: whether its scene is recorded, which axes, and
 * which ghost. Outside a time trial the ghost path is empty; otherwise it follows the save's path
 * and the current circuit.
 */
#include "game/race/race_replay.h"

#include "engine/save/save_store.h"
#include "game/race/ghost_store.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

bool RecordsReplay(std::string_view sceneName) { return sceneName == "Level1"; }

std::vector<std::string> ReplayAxes() { return {"Vertical", "Horizontal"}; }

std::filesystem::path RaceGhostFile(const cr::SaveStore& prefs) {
  if (prefs.GetInt(keys::kModo, keys::kModoDefault) != keys::kModeTimeTrial) return {};
  return GhostPath(prefs.Path(), GlobalVars::circuito);
}

std::optional<GhostRun> RaceGhostIn(std::string_view bytes, std::string& why, bool* damaged) {
  return ReadGhost(bytes, GlobalVars::circuito, why, damaged);
}
