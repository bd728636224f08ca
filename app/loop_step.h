#pragma once
// What the headless and the windowed loop do around each frame: stop signals, the driver's commands, a quit,
// the time limit, and a scene that failed to load. The step listens for load failures itself while it lives
// (after whatever listened before), so no loop reads a message that a callback writes behind its back.
#include <functional>
#include <optional>
#include <string>

#include "app/loop_result.h"

namespace cr {
class Runtime;
class ScriptRunner;
}  // namespace cr

namespace app {

class StopSignals;

class LoopStep {
 public:
  LoopStep(cr::Runtime& runtime, cr::ScriptRunner* driver, std::optional<double> seconds, StopSignals* stop);
  ~LoopStep();
  LoopStep(const LoopStep&) = delete;
  LoopStep& operator=(const LoopStep&) = delete;

  // Before a frame: empty to run it, else how the run ends. Time running out before the script ends is a
  // failure naming the script line.
  std::optional<LoopResult> BeforeFrame();
  // After a frame: a scene that failed to load ends the run.
  std::optional<LoopResult> AfterFrame() const;

 private:
  cr::Runtime& runtime_;
  cr::ScriptRunner* driver_;
  std::optional<double> seconds_;
  StopSignals* stop_;
  std::function<void(const std::string&)> previousListener_;
  std::string loadError_;  // the first scene load that failed while the step listened
};

}  // namespace app
