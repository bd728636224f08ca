#pragma once
// The game binary's driver commands: the engine's, the race's and the autopilot's, registered on one runner by
// one function, so the table that --help and the README check read is the one a script runs against.
#include <memory>
#include <string>
#include <vector>

#include "engine/driver/script_runner.h"

namespace cr {
class Autopilot;
}

namespace app {

// Adds the game's commands and dump sections to a runner that already has the engine's.
void RegisterGameCommands(cr::ScriptRunner& driver, std::shared_ptr<cr::Autopilot> autopilot);

// Its parts, a file each. The "race" section (the race controller's fields, each opponent's place and active
// flags, the standings' rows); "cross-finish-line": the player's car over its finish line, as CarStatus reports
// it (for looking at the result panel without driving a lap); "overturn-player": the player's vehicle turned on
// its roof two metres above where it is, so that it falls onto the road upside down.
void RegisterRaceDriverCommands(cr::ScriptRunner& driver);
// The "ghost" section: in a time trial, the ghost loaded for the circuit (its best time, its vehicle, where its
// car is now), the run being recorded, the splits so far and whether this run was kept as the new ghost.
void RegisterGhostDriver(cr::ScriptRunner& driver);

// Every command of a game run's driver, in the order they were added (the engine's first).
std::vector<cr::DriverCommand> DriverCommandTable();

// The command list of --help: a heading, then one line a command ("  until-scene NAME [TIMEOUT]  wait ...").
std::string DriverCommandsText();

}  // namespace app
