/*
 * Decides before and after each frame whether a run goes on: an empty optional means continue, a
 * LoopResult ends it. A load failure reported while the step lives is stored by the listener that
 * the constructor installs, and AfterFrame turns it into the result.
 */
#include "app/loop_step.h"

#include "app/stop_signals.h"
#include "engine/driver/script_runner.h"
#include "engine/runtime.h"

namespace app {

LoopStep::LoopStep(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds, StopSignals* stop)
    : runtime_(runtime), driver_(driver), seconds_(seconds), stop_(stop) {
  previousListener_ = runtime_.scenes.onLoadError;
  runtime_.scenes.onLoadError = [this](const std::string& message) {
    if (previousListener_) previousListener_(message);
    if (loadError_.empty()) loadError_ = message;
  };
}

// The listener points at this step: it goes with it.
LoopStep::~LoopStep() { runtime_.scenes.onLoadError = std::move(previousListener_); }

std::optional<LoopResult> LoopStep::BeforeFrame() {
  if (stop_)
    if (int signal = stop_->Poll()) return LoopResult{true, {}, signal};
  // The script's outcome wins over a quit or time limit seen in the same check.
  if (driver_) {
    const cr::ScriptRunner::Step step = driver_->BeforeFrame();
    if (step == cr::ScriptRunner::Step::Failed) return LoopResult{false, driver_->failure()};
    if (step == cr::ScriptRunner::Step::Finished) return LoopResult{};
  }
  if (runtime_.quitRequested()) return LoopResult{};
  // The 1e-9 slack counts a time that rounding left just short of the limit as reached, which
  // saves an extra frame.
  if (seconds_ && runtime_.time.unscaledTime + 1e-9 >= *seconds_) {
    if (driver_)
      if (std::string unfinished = driver_->Unfinished(); !unfinished.empty()) return LoopResult{false, unfinished};
    return LoopResult{};
  }
  return std::nullopt;
}

std::optional<LoopResult> LoopStep::AfterFrame() const {
  if (!loadError_.empty()) return LoopResult{false, loadError_};
  return std::nullopt;
}

}  // namespace app
