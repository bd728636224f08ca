/*
 * Joins the game's dump sections and commands to a script runner and prints that same list as help
 * text. DriverCommandTable runs RegisterGameCommands on a throwaway runner, so a command added
 * there reaches both scripts and --help without a second list to keep.
 */
#include "app/driver_commands.h"

#include <sstream>

#include "engine/ai/autopilot.h"
#include "engine/driver/autopilot_commands.h"
#include "engine/runtime.h"
#include "game/state/shared_globals.h"

namespace app {

void RegisterGameCommands(cr::ScriptRunner& driver, std::shared_ptr<cr::Autopilot> autopilot) {
  driver.AddDumpSection("globals", [] { return DumpSharedGlobals(); });
  RegisterRaceDriverCommands(driver);
  RegisterGhostDriver(driver);
  cr::RegisterAutopilotCommands(driver, std::move(autopilot));
}

std::vector<cr::DriverCommand> DriverCommandTable() {
  // A bare runtime: registering reads nothing of it.
  cr::RuntimeConfig config;
  config.echoLog = false;
  cr::Runtime rt(std::move(config));
  std::ostringstream out;
  cr::ScriptRunner driver(rt, cr::Script{}, out);
  RegisterGameCommands(driver, cr::Autopilot::Install(rt.context, rt.frameEndHooks));
  return driver.commands();
}

std::string DriverCommandsText() {
  constexpr size_t kColumn = 34;  // where the descriptions start; a longer usage puts its own on the next line
  std::string text = "Driver script commands (one a line in the --script file, # starts a comment):\n";
  for (const cr::DriverCommand& c : DriverCommandTable()) {
    const std::string usage = "  " + c.Usage();
    // At least two spaces part usage and description: a usage of 32 characters, indent included,
    // gets two and stays on its line, while one of 33 has its description moved below.
    text += usage.size() + 2 <= kColumn ? usage + std::string(kColumn - usage.size(), ' ')
                                        : usage + "\n" + std::string(kColumn, ' ');
    text += c.does + "\n";
  }
  return text;
}

}  // namespace app
