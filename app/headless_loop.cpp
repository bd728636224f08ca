#include "app/headless_loop.h"

#include "app/stop_signals.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"

namespace app {

LoopResult RunHeadlessLoop(cr::Runtime& rt, cr::ScriptRunner* driver, std::optional<double> seconds,
                           const std::string& loadError, StopSignals* stop, const FramePacer* pacer) {
  constexpr double kFrame = 1.0 / 60.0;
  LoopResult result;
  for (;;) {
    if (stop)
      if (int signal = stop->Poll()) return {true, {}, signal};
    if (driver) {
      cr::ScriptRunner::Step step = driver->BeforeFrame();
      if (step == cr::ScriptRunner::Step::Failed) return {false, driver->failure()};
      if (step == cr::ScriptRunner::Step::Finished) break;
    }
    if (rt.quitRequested()) break;
    if (seconds && rt.time.unscaledTime + 1e-9 >= *seconds) {
      if (driver)
        if (std::string unfinished = driver->Unfinished(); !unfinished.empty()) return {false, unfinished};
      break;
    }
    if (pacer && !driver && pacer->ended()) break;
    rt.Frame(pacer ? pacer->length(kFrame) : kFrame);
    if (!loadError.empty()) return {false, loadError};
  }
  return result;
}

}  // namespace app
