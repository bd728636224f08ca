#pragma once
// The values the whole game shares across scenes: the GlobalVars fields and the two static flags
// (UIController::terminado, rotacion_reloj::puedeGirar). They are listed once, in shared_globals.cpp, which
// defines each with its process-start value; the reset and the driver's dump both come from that list, so a
// new shared value is its declaration plus one line there.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// Puts every shared value back to its process-start value. For tests, which run many "processes" in one.
void ResetSharedGlobals();

// Every shared value as text by its full name, and back: what a replay starts from. Restore refuses (false with
// `why`, changing nothing) a list that names a value this game does not share or holds one it cannot read.
std::vector<std::pair<std::string, std::string>> SharedGlobalsText();
bool RestoreSharedGlobals(const std::vector<std::pair<std::string, std::string>>& values, std::string& why);

// Every shared value by its full name ("GlobalVars.sound"), in list order.
nlohmann::ordered_json DumpSharedGlobals();
