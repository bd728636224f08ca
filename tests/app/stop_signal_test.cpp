// SIGINT, SIGTERM and SIGHUP end a run the way a normal end does: what the game had written but not yet
// saved is saved, then it exits (128 + the signal). Headless and windowed alike.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "tests/render/window_test_support.h"

extern char** environ;

namespace {

struct Stopped {
  int exitCode = -1;
  std::string out;
};

// Starts the game, waits until the script has written a key and dumped it, then sends `signal`.
Stopped RunAndStop(std::vector<std::string> args, int signal) {
  Stopped result;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("ALSOFT_DRIVERS=null");
  // Under the leak checker, the window's libraries keep memory to the end (as the window tests say).
  env.emplace_back("LSAN_OPTIONS=suppressions=" + std::string(CR_TEST_FIXTURES) + "/render/lsan_window.supp");
  std::vector<char*> envp, argv{const_cast<char*>(CR_GAME_BINARY)};
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, CR_GAME_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return result;
  }
  bool sent = false;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 60000) > 0) {
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
    if (!sent && result.out.find("\"unsaved\":5") != std::string::npos) {
      kill(pid, signal);
      sent = true;
    }
  }
  if (!sent) kill(pid, SIGKILL);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

class StopSignalTest : public crtest::WindowTest {
 protected:
  // Runs a script that writes a key and then waits for ever, stops it with each signal, and reads the save.
  void ExpectEachSignalSaves(const std::vector<std::string>& mode) {
    const std::string script = (temp / "hold.script").string();
    crtest::WriteBytes(script, "set-int unsaved 5\ndump\nwait 80000\n");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(strsignal(signal));
      const std::string save = (temp / ("save-" + std::to_string(signal) + ".db")).string();
      std::vector<std::string> args = mode;
      for (const char* a : {"--script", script.c_str(), "--save", save.c_str()}) args.emplace_back(a);
      Stopped run = RunAndStop(args, signal);
      EXPECT_EQ(run.exitCode, 128 + signal) << run.out;
      cr::Logger log;
      log.SetEcho(false);
      EXPECT_EQ(cr::SaveStore(save, log).GetInt("unsaved", 0), 5);
    }
  }
};

TEST_F(StopSignalTest, HeadlessRunsSaveOnEachStopSignal) { ExpectEachSignalSaves({"--headless"}); }

TEST_F(StopSignalTest, WindowedRunsSaveOnEachStopSignal) { ExpectEachSignalSaves({"--window", "320x240"}); }

}  // namespace
