#pragma once
// Runs the real game binary as a child process with a chosen environment and collects what it printed.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cr_build_paths.h"

namespace crtest {

struct GameRun {
  int exitCode = -1;  // 128 + signal when it died of one
  std::string out;
  std::string err;
};

// A child's environment with its own home, data and config folders under `home`, silent audio, the
// sanitizer's options passed on, then `extra`.
inline std::vector<std::string> PrivateHomeEnv(const std::filesystem::path& home, std::vector<std::string> extra = {}) {
  std::vector<std::string> env = {
      "HOME=" + home.string(),
      "XDG_DATA_HOME=" + (home / "data").string(),
      "XDG_CONFIG_HOME=" + (home / "config").string(),
      "ALSOFT_DRIVERS=null",
  };
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// `env` is the child's whole environment ("NAME=value").
inline GameRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  GameRun run;
  std::vector<const char*> argv{CR_GAME_BINARY};
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::vector<const char*> envp;
  for (const auto& e : env) envp.push_back(e.c_str());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) return run;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]), close(outPipe[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, CR_GAME_BINARY, &actions, nullptr, const_cast<char* const*>(argv.data()),
                       const_cast<char* const*>(envp.data()));
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc == 0) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    // Read until the child closes both pipes: a quiet child (a long race under the sanitizers prints nothing
    // for minutes) is still running, and ctest's own timeout bounds a hung one.
    while (open > 0) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
          sinks[i]->append(buf, static_cast<size_t>(n));
        } else {
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(outPipe[0]);
  close(errPipe[0]);
  return run;
}

}  // namespace crtest
