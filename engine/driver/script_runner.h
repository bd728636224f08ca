#pragma once
// Runs a driver script between frames of the real game loop: waits, clicks through the UI event path,
// axes and keys, save-store reads and writes, expectations and JSON dumps. Later subsystems add their own
// commands (AddCommand) and dump sections (AddDumpSection); the engine's own are in engine/driver/commands.h.
// The commands form one table (name, arguments, what it does, handler): usage messages, --help and the
// README's list all come from it.
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/driver/script.h"

namespace cr {

class Runtime;
class GameObject;

struct CommandOutcome {
  bool ok = true;
  std::string error;
  static CommandOutcome Ok() { return {}; }
  static CommandOutcome Fail(std::string why) { return {false, std::move(why)}; }
};

class ScriptRunner;
using CommandHandler = std::function<CommandOutcome(ScriptRunner&, const ScriptLine&)>;

struct DriverCommand {
  std::string name;       // "until-scene"
  std::string arguments;  // as a usage line writes them: "NAME [TIMEOUT]"; "" for none
  std::string does;       // one line: "wait until that scene is active (timeout 30 s)"
  CommandHandler handler;
  std::string Usage() const { return arguments.empty() ? name : name + " " + arguments; }
};

class ScriptRunner {
 public:
  enum class Step { RunFrame, Finished, Failed };
  using Command = CommandHandler;
  using Json = nlohmann::ordered_json;

  ScriptRunner(Runtime& runtime, Script script, std::ostream& out);

  // Runs commands until one needs frames to pass (RunFrame), the script ends or a command fails.
  Step BeforeFrame();
  const std::string& failure() const { return failure_; }
  // The run ended (its time ran out) with the script not at its end: the failure naming the line it stood at,
  // or "" when the script had ended.
  std::string Unfinished() const;

  // A command of the same name replaces the earlier one in its place.
  void AddCommand(DriverCommand command);
  void AddCommand(std::string name, std::string arguments, std::string does, Command handler) {
    AddCommand({std::move(name), std::move(arguments), std::move(does), std::move(handler)});
  }
  // Every command, in the order they were added.
  const std::vector<DriverCommand>& commands() const { return commands_; }
  // "usage: until-scene NAME [TIMEOUT]" for the command of that line.
  CommandOutcome UsageFailure(const ScriptLine& line) const;
  void AddDumpSection(std::string key, std::function<Json()> section);
  const std::vector<std::pair<std::string, std::function<Json()>>>& dumpSections() const { return dumpSections_; }
  // One JSON line for the output; text that is not UTF-8 is written with replacement characters, never thrown.
  static std::string DumpText(const Json& j);

  // For commands: make the driver let frames pass before the next command.
  void WaitFrames(int frames);
  // Waits until `ready` holds (checked before each frame), failing after `timeoutSeconds` of virtual unscaled
  // time with "timed out after Ns waiting for <what>".
  void WaitUntil(std::function<bool()> ready, double timeoutSeconds, std::string what);
  // Extra words for the timeout message of the current wait (e.g. what is clickable instead).
  void OnTimeoutExplain(std::function<std::string()> detail) { timeoutDetail_ = std::move(detail); }
  // Runs `action` before the next frame (after the frame that the command lets pass).
  void Then(std::function<void()> action) { then_ = std::move(action); }

  Runtime& runtime() { return runtime_; }
  std::ostream& out() { return out_; }
  // An object by scene path ("Canvas/PauseMenu"), active or not.
  GameObject* FindObject(const std::string& path) const;
  Json DumpObject(GameObject& obj) const;
  // Extra fields that later subsystems add to dump-object (a body's velocity...).
  void AddObjectDumpField(std::function<void(GameObject&, Json&)> field) { objectFields_.push_back(std::move(field)); }

 private:
  CommandOutcome Run(const ScriptLine& line);
  std::string FailureAt(const ScriptLine* line, const std::string& why) const;

  Runtime& runtime_;
  Script script_;
  std::ostream& out_;
  size_t next_ = 0;
  std::vector<DriverCommand> commands_;
  std::map<std::string, size_t> byName_;
  std::vector<std::pair<std::string, std::function<Json()>>> dumpSections_;
  std::vector<std::function<void(GameObject&, Json&)>> objectFields_;

  // The current wait, if any.
  std::function<bool()> ready_;
  double deadline_ = 0;
  double timeout_ = 0;
  std::function<std::string()> timeoutDetail_;
  std::string waitingFor_;
  int framesLeft_ = 0;
  std::function<void()> then_;
  const ScriptLine* waitingLine_ = nullptr;
  std::string failure_;
};

}  // namespace cr
