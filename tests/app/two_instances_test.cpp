// Two real instances of the game on one save: the second reads the first one's progress, says that another
// instance holds the save, cannot write it, and its run fails saying so; the first one's progress is all kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

// A game that runs until it is stopped; its output is read as it comes.
class RunningGame {
 public:
  RunningGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<const char*> argv{CR_GAME_BINARY}, envp;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(e.c_str());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, CR_GAME_BINARY, &actions, nullptr, const_cast<char* const*>(argv.data()),
                    const_cast<char* const*>(envp.data())) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~RunningGame() {
    if (pid_ > 0) Stop(SIGKILL);
    if (out_ >= 0) close(out_);
  }
  // Reads its output until `text` shows (false when it ends first, or after a minute of silence).
  bool WaitFor(const std::string& text) {
    pollfd p{out_, POLLIN, 0};
    while (output_.find(text) == std::string::npos) {
      if (poll(&p, 1, 60000) <= 0) return false;
      char buf[4096];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  int Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

TEST(TwoInstances, TheSecondReadsTheFirstsProgressAndCannotLoseIt) {
  crtest::TempDir temp;
  const std::string save = (temp / "save.db").string();
  const auto env = crtest::PrivateHomeEnv(temp.Path());
  auto script = [&](const std::string& name, const std::string& text) {
    crtest::WriteBytes(temp / name, text);
    return (temp / name).string();
  };
  auto args = [&](const std::string& file) {
    return std::vector<std::string>{"--headless", "--ads-fill", "0", "--save", save, "--script", file};
  };
  ASSERT_EQ(crtest::RunGame(args(script("seed", "set-int moneyActual 1234\nsave\n")), env).exitCode, 0);

  // The first instance wins a race (500 coins) and plays on.
  RunningGame first(args(script("first", "set-int moneyActual 1734\nsave\ndump\nwait 86400\n")), env);
  ASSERT_TRUE(first.WaitFor("\"moneyActual\":1734"));

  // The second sees that win, wins one of its own, and cannot save it over the first one's progress.
  crtest::GameRun second =
      crtest::RunGame(args(script("second", "expect-int moneyActual 1734\nset-int moneyActual 2234\n")), env);
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find(save + " is in use by another instance of the game"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("progress could not be saved to " + save), std::string::npos) << second.err;

  EXPECT_EQ(first.Stop(SIGTERM), 128 + SIGTERM);  // ends as a closed game does, saving
  crtest::GameRun after = crtest::RunGame(args(script("after", "expect-int moneyActual 1734\n")), env);
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// A second instance that changes nothing has nothing to lose: it ends as a normal run does.
TEST(TwoInstances, ASecondThatOnlyReadsEndsNormally) {
  crtest::TempDir temp;
  const std::string save = (temp / "save.db").string();
  const auto env = crtest::PrivateHomeEnv(temp.Path());
  crtest::WriteBytes(temp / "hold", "dump\nwait 86400\n");
  RunningGame first({"--headless", "--ads-fill", "0", "--save", save, "--script", (temp / "hold").string()}, env);
  ASSERT_TRUE(first.WaitFor("\"scene\""));
  crtest::GameRun second = crtest::RunGame({"--headless", "--ads-fill", "0", "--save", save, "--seconds", "1"}, env);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("in use by another instance"), std::string::npos) << second.err;
}

}  // namespace
