#pragma once
// The values the whole game shares across scenes: the GlobalVars fields and the two static flags
// (UIController::terminado, rotacion_reloj::puedeGirar). They are listed once, in shared_globals.cpp, which
// defines each with its process-start value; the reset and the driver's dump both come from that list, so a
// new shared value is its declaration plus one line there.
#include <nlohmann/json.hpp>

// Puts every shared value back to its process-start value. For tests, which run many "processes" in one.
void ResetSharedGlobals();

// Every shared value by its full name ("GlobalVars.sound"), in list order.
nlohmann::ordered_json DumpSharedGlobals();
