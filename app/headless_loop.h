#pragma once
// The headless frame loop: fixed 1/60 s virtual frames, as fast as the machine allows, with the driver's
// commands run between frames.
#include <functional>
#include <optional>
#include <string>

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {

class StopSignals;

// Where a replay takes over the frames: each frame's length (given the loop's own), and whether it has ended (a
// run without a script then stops there).
struct FramePacer {
  std::function<double(double live)> length;
  std::function<bool()> ended;
};

struct LoopResult {
  bool ok = true;
  std::string failure;  // the driver's failure, or a scene that failed to load
  int stoppedBy = 0;    // the signal that ended the run (an ordinary end otherwise)
};

// Runs until the script ends, the game quits, `seconds` of virtual time pass, a stop signal comes or something
// fails. Time running out before the script ends is a failure naming the script line.
// `loadError` is read after each frame (the scene manager's failure message, if any).
LoopResult RunHeadlessLoop(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds,
                           const std::string& loadError, StopSignals* stop = nullptr,
                           const FramePacer* pacer = nullptr);

}  // namespace app
