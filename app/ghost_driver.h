#pragma once
// The "ghost" dump section: in a time trial, the ghost loaded for the circuit (its best time, its vehicle, where
// its car is now), the run being recorded, the splits so far and whether this run was kept as the new ghost.
#include <nlohmann/json.hpp>

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {
nlohmann::ordered_json DumpGhost(cr::Runtime& runtime);
void RegisterGhostDriver(cr::ScriptRunner& driver);
}  // namespace app
