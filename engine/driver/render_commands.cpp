// screenshot: the frame as the script sees it, written as a PNG.
#include "engine/device/window_device.h"
#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"

namespace cr {

void RegisterRenderCommands(ScriptRunner& runner) {
  // The shot is drawn at once from the state the script sees, so a file that cannot be written fails this
  // script line rather than a later one.
  runner.AddCommand("screenshot", "FILE", "in a window: draw a frame and write it as a PNG", [](ScriptRunner& d, const ScriptLine& l) {
    if (auto usage = CheckArgCount(d, l, 1, 1)) return *usage;
    auto* window = dynamic_cast<WindowDevice*>(&d.runtime().device());
    if (!window) return CommandOutcome::Fail("screenshot needs a window; this run has none (--headless)");
    std::string error;
    if (!window->CaptureScreen(l.args[0], error)) return CommandOutcome::Fail(error);
    return CommandOutcome::Ok();
  });
}

}  // namespace cr
