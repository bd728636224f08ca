#pragma once
#include <memory>

namespace cr {

class Autopilot;
class ScriptRunner;

// "autopilot on|off", "until-autopilot-laps N [TIMEOUT]" and the dump section "autopilot".
void RegisterAutopilotCommands(ScriptRunner& driver, std::shared_ptr<Autopilot> autopilot);

}  // namespace cr
