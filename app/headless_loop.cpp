#include "app/headless_loop.h"

#include "app/loop_step.h"
#include "engine/runtime.h"

namespace app {

LoopResult RunHeadlessLoop(cr::Runtime& rt, cr::ScriptRunner* driver, std::optional<double> seconds,
                           StopSignals* stop, const FramePacer* pacer) {
  constexpr double kFrame = 1.0 / 60.0;
  // Time stands still while a replay is paused, so a driver waiting for time would wait for ever.
  constexpr int kMaxHeld = 60 * 60;
  LoopStep step(rt, driver, seconds, stop);
  int held = 0;
  for (;;) {
    if (auto end = step.BeforeFrame()) return *end;
    if (pacer && !driver && pacer->ended()) return LoopResult{};
    if (pacer && pacer->held && pacer->held()) {
      if (++held < kMaxHeld) continue;
      return LoopResult{false, "the replay stayed paused for " + std::to_string(kMaxHeld) +
                                   " frames: no time passes while it is paused, only frames"};
    }
    held = 0;
    rt.Frame(pacer ? pacer->length(kFrame) : kFrame);
    if (auto end = step.AfterFrame()) return *end;
  }
}

}  // namespace app
