#pragma once
// The race state a test reads from the driver's dump: the race controller's fields, each opponent's place flag
// and active flag, and the rows of the standings.
#include <nlohmann/json.hpp>

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {
nlohmann::ordered_json DumpRace(cr::Runtime& runtime);
// The "race" dump section; "cross-finish-line": the player's car over its finish line, as CarStatus reports it
// (for looking at the result panel without driving a lap); "overturn-player": the player's vehicle turned on
// its roof two metres above where it is, so that it falls onto the road upside down.
void RegisterRaceDriverCommands(cr::ScriptRunner& driver);
}  // namespace app
