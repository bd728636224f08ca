#pragma once
// The headless frame loop: fixed 1/60 s virtual frames, as fast as the machine allows, with the driver's
// commands run between frames.
#include <functional>
#include <optional>

#include "app/loop_result.h"

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {

class StopSignals;

// Where a replay takes over the frames: each frame's length (given the loop's own), whether it has ended (a
// run without a script then stops there), and whether it is held (paused: no frame of the game runs, the window
// still draws and the driver's commands still run).
struct FramePacer {
  std::function<double(double live)> length;
  std::function<bool()> ended;
  std::function<bool()> held;
};

// Runs until the script ends, the game quits, `seconds` of virtual time pass, a stop signal comes or something
// fails (see LoopStep).
LoopResult RunHeadlessLoop(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds,
                           StopSignals* stop = nullptr, const FramePacer* pacer = nullptr);

}  // namespace app
