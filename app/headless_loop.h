#pragma once
// The headless frame loop: fixed 1/60 s virtual frames, as fast as the machine allows, with the driver's
// commands run between frames.
#include <optional>

#include "app/loop_result.h"

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {

class StopSignals;

// Runs until the script ends, the game quits, `seconds` of virtual time pass, a stop signal comes or something
// fails (see LoopStep).
LoopResult RunHeadlessLoop(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds,
                           StopSignals* stop = nullptr);

}  // namespace app
