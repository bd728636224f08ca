#pragma once
// The real game loop: SDL events into the runtime, one frame of real elapsed time, draw, swap. Vsync paces
// it at the display's rate; where the swap does not wait (no vsync, a virtual display) the loop sleeps to
// 60 fps, unless it runs unpaced. Every frame pumps events, so the window never stops answering. The
// graphics setting in effect (the player's settings, which the settings screen may change mid-run) picks the
// render scale and scenery reach (in "auto" from the frames' cost); F3 shows
// the frame rate and the render scale in the corner.
#include <chrono>
#include <optional>
#include <string>

#include "app/headless_loop.h"
#include "app/loop_result.h"

namespace cr {
class Runtime;
class ScriptRunner;
class Window;
class WindowDevice;
}  // namespace cr

namespace app {

class StopSignals;

struct WindowedLoopOptions {
  std::optional<double> seconds;          // stop after this many seconds
  std::optional<int> frames;              // stop after this many frames
  std::optional<std::string> screenshot;  // write the last frame here (the run then stops after `frames`, 3 by default)
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
  bool unpaced = false;  // no sleep to 60 fps (the window is opened without vsync for it)
  const FramePacer* pacer = nullptr;  // a replay's frames
};

// Runs until the window closes, the script ends, the game quits, a limit is reached, a stop signal comes or
// something fails (see LoopStep). A frame limit reached before the script ends is a failure naming the line.
LoopResult RunWindowedLoop(cr::Runtime& runtime, cr::Window& window, cr::WindowDevice& device, cr::ScriptRunner* driver,
                           const WindowedLoopOptions& options, StopSignals* stop = nullptr);

}  // namespace app
