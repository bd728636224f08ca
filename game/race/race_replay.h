#pragma once
// What the game records of a race for its replay: the race scene, the two driving axes, and the values the game
// shares across scenes as they stood when the race began.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

bool RecordsReplay(std::string_view sceneName);
std::vector<std::string> ReplayAxes();
