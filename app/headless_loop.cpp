#include "app/headless_loop.h"

#include "app/loop_step.h"
#include "engine/runtime.h"

namespace app {

LoopResult RunHeadlessLoop(cr::Runtime& rt, cr::ScriptRunner* driver, std::optional<double> seconds,
                           StopSignals* stop, const FramePacer* pacer) {
  constexpr double kFrame = 1.0 / 60.0;
  LoopStep step(rt, driver, seconds, stop);
  for (;;) {
    if (auto end = step.BeforeFrame()) return *end;
    if (pacer && !driver && pacer->ended()) return LoopResult{};
    rt.Frame(pacer ? pacer->length(kFrame) : kFrame);
    if (auto end = step.AfterFrame()) return *end;
  }
}

}  // namespace app
