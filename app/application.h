#pragma once
// The game program: builds the runtime with the game's behaviours, opens the save store, loads the start
// scene and runs the frame loop (headless: fixed 1/60 s virtual frames, as fast as the machine allows;
// otherwise in a window, in real time).
#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"

namespace cr {
class Autopilot;
class Runtime;
class ScriptRunner;
class Window;
}  // namespace cr

namespace app {

class ReplaySession;
class StopSignals;
struct LoopResult;

class Application {
 public:
  explicit Application(Options options);
  ~Application();

  // Returns the process exit status: 0 on a normal end, 1 when a script step or a scene load failed, 128 + the
  // signal when SIGINT, SIGTERM or SIGHUP stopped it (after the same save as a normal end).
  int Run(std::ostream& out, std::ostream& err);
  // Where the loops look for stop signals; without one, signals keep their default effect.
  void SetStopSignals(StopSignals* stop) { stop_ = stop; }

  cr::Runtime& runtime() { return *runtime_; }

 private:
  // The runtime, the asset roots, the project and the player's settings: all the window needs.
  bool ReadProject(std::ostream& err);
  bool Setup(std::ostream& out, std::ostream& err);
  // The window's full screen, size and monitor into the settings, for the next start.
  void RememberWindow();
  int RunHeadless(std::ostream& err);
  bool OpenWindow(std::ostream& err);
  int RunWindowed(std::ostream& err);
  int End(const LoopResult& result, std::ostream& err);

  Options options_;
  std::chrono::steady_clock::time_point launched_ = std::chrono::steady_clock::now();
  std::unique_ptr<cr::Window> window_;  // outlives the runtime
  std::unique_ptr<cr::Runtime> runtime_;
  std::unique_ptr<cr::ScriptRunner> driver_;
  std::shared_ptr<cr::Autopilot> autopilot_;
  std::unique_ptr<ReplaySession> replays_;
  StopSignals* stop_ = nullptr;
};

// The folders the assets are read from: the overlay, then the installed data or the build's folders.
std::string DescribeAssetRoots(const cr::Runtime& runtime);

}  // namespace app
