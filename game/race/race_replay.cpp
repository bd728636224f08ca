#include "game/race/race_replay.h"

bool RecordsReplay(std::string_view sceneName) { return sceneName == "Level1"; }

std::vector<std::string> ReplayAxes() { return {"Vertical", "Horizontal"}; }
