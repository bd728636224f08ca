/*
 * Steps through a parsed script between frames: BeforeFrame() first settles the pending wait, then
 * runs lines until one of them makes frames pass, the script ends or a command fails. Handlers are
 * looked up by name in a table and hold the loop back through wait state (WaitFrames, Then,
 * WaitUntil), which its next pass reads. A failure is kept as text with its file and line for the
 * caller to fetch.
 */
#include "engine/driver/script_runner.h"

#include <cstdio>
#include <ostream>

#include "engine/core/clip.h"
#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/runtime.h"

namespace cr {

ScriptRunner::ScriptRunner(Runtime& runtime, Script script, std::ostream& out)
    : runtime_(runtime), script_(std::move(script)), out_(out) {
  RegisterEngineCommands(*this);
}

void ScriptRunner::AddCommand(DriverCommand command) {
  // Indexes in byName_ stay valid because a command is replaced in its slot and none is removed.
  if (auto it = byName_.find(command.name); it != byName_.end()) {
    commands_[it->second] = std::move(command);
    return;
  }
  byName_[command.name] = commands_.size();
  commands_.push_back(std::move(command));
}

CommandOutcome ScriptRunner::UsageFailure(const ScriptLine& line) const {
  auto it = byName_.find(line.command);
  return CommandOutcome::Fail("usage: " + (it == byName_.end() ? line.command : commands_[it->second].Usage()));
}

void ScriptRunner::AddDumpSection(std::string key, std::function<Json()> section) {
  dumpSections_.emplace_back(std::move(key), std::move(section));
}

void ScriptRunner::WaitFrames(int frames) { framesLeft_ = frames; }

void ScriptRunner::WaitUntil(std::function<bool()> ready, double timeoutSeconds, std::string what) {
  ready_ = std::move(ready);
  deadline_ = runtime_.time.unscaledTime + timeoutSeconds;
  timeout_ = timeoutSeconds;
  waitingFor_ = std::move(what);
  // A new wait drops the old explanation, so OnTimeoutExplain() must be called after WaitUntil().
  timeoutDetail_ = nullptr;
}

GameObject* ScriptRunner::FindObject(const std::string& path) const {
  Scene* scene = runtime_.activeScene();
  return scene ? scene->FindPath(path) : nullptr;
}

ScriptRunner::Step ScriptRunner::BeforeFrame() {
  for (;;) {
    // WaitFrames(2) returns RunFrame twice and the third call goes on; zero or less waits for
    // nothing.
    if (framesLeft_ > 0) {
      --framesLeft_;
      return Step::RunFrame;
    }
    if (then_) {
      // Moved out and cleared before the call, so that the action can set a new Then() without
      // losing it.
      auto action = std::move(then_);
      then_ = nullptr;
      action();
      continue;
    }
    if (ready_) {
      // Asked before the deadline, so a condition that comes true on the last check still passes.
      // A 30 s wait begun at time 10 fails at the first check from 40 on.
      if (ready_()) {
        ready_ = nullptr;
      } else if (runtime_.time.unscaledTime + 1e-9 >= deadline_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout_);
        ready_ = nullptr;
        failure_ = FailureAt(waitingLine_, std::string("timed out after ") + seconds + " s waiting for " + waitingFor_ +
                                               (timeoutDetail_ ? timeoutDetail_() : std::string()));
        return Step::Failed;
      } else {
        return Step::RunFrame;
      }
    }
    if (runtime_.quitRequested()) return Step::Finished;
    if (next_ >= script_.lines.size()) return Step::Finished;
    const ScriptLine& line = script_.lines[next_++];
    // Kept for a timeout or Unfinished(), which report this line after next_ has moved past it.
    waitingLine_ = &line;
    CommandOutcome outcome = Run(line);
    if (!outcome.ok) {
      failure_ = FailureAt(&line, outcome.error);
      return Step::Failed;
    }
  }
}

CommandOutcome ScriptRunner::Run(const ScriptLine& line) {
  auto it = byName_.find(line.command);
  if (it == byName_.end()) return CommandOutcome::Fail("unknown command " + Quote(line.command));
  return commands_[it->second].handler(*this, line);
}

std::string ScriptRunner::FailureAt(const ScriptLine* line, const std::string& why) const {
  return Clip(script_.file) + ":" + std::to_string(line ? line->number : 0) + ": " + (line ? Clip(line->text) : "") +
         ": " + why;
}

std::string ScriptRunner::Unfinished() const {
  // The last line may still be waiting when next_ is already past the end, and that counts as
  // unfinished.
  const bool waiting = ready_ || framesLeft_ > 0 || then_;
  if (!waiting && next_ >= script_.lines.size()) return "";
  // A line that is waiting is where the script stands; otherwise the next one to run.
  const ScriptLine* at = waiting ? waitingLine_ : &script_.lines[next_];
  return FailureAt(at, "the run's time (--seconds) ran out before the script ended");
}

std::string ScriptRunner::DumpText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

ScriptRunner::Json ScriptRunner::DumpObject(GameObject& obj) const {
  Json j;
  Transform& t = obj.transform();
  Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
  j["name"] = obj.name;
  j["activeSelf"] = obj.activeSelf();
  j["activeInHierarchy"] = obj.activeInHierarchy();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {e.x, e.y, e.z};
  j["scale"] = {s.x, s.y, s.z};
  for (const auto& field : objectFields_) field(obj, j);
  return j;
}

}  // namespace cr
