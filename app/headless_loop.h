#pragma once
// The headless frame loop: fixed 1/60 s virtual frames, as fast as the machine allows, with the driver's
// commands run between frames.
#include <optional>
#include <string>

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {

struct LoopResult {
  bool ok = true;
  std::string failure;  // the driver's failure, or a scene that failed to load
};

// Runs until the script ends, the game quits, `seconds` of virtual time pass or something fails.
// `loadError` is read after each frame (the scene manager's failure message, if any).
LoopResult RunHeadlessLoop(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds,
                           const std::string& loadError);

}  // namespace app
