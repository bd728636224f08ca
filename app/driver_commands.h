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

// Every command of a game run's driver, in the order they were added (the engine's first).
std::vector<cr::DriverCommand> DriverCommandTable();

// The command list of --help: a heading, then one line a command ("  until-scene NAME [TIMEOUT]  wait ...").
std::string DriverCommandsText();

}  // namespace app
