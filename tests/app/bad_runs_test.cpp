// Runs of the real game that used to end badly: killed by a file-size limit, printing a forged log line or a
// terminal escape from a script, or hanging on an empty script path.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "tests/support/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The game with RLIMIT_FSIZE at `limit` bytes (as `ulimit -f` sets it); its exit code, stderr to `err`.
int RunUnderAFileSizeLimit(rlim_t limit, const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const fs::path& err) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    rlimit small{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(97);
    // Whatever the parent ignores is ignored in the child too: start from the default, as a shell would.
    signal(SIGXFSZ, SIG_DFL);
    std::FILE* f = std::freopen(err.c_str(), "w", stderr);
    if (!f) _exit(98);
    std::vector<char*> argv{const_cast<char*>(CR_GAME_BINARY)}, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(CR_GAME_BINARY, argv.data(), envp.data());
    _exit(99);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(BadRuns, AWritePastTheFileSizeLimitFailsLikeAnyFailedSave) {
  crtest::TempDir temp;
  const fs::path save = temp / "save.db";
  const auto env = crtest::PrivateHomeEnv(temp.Path());
  crtest::WriteBytes(temp / "first", "set-int moneyActual 1234\nsave\n");
  ASSERT_EQ(crtest::RunGame(
                {"--headless", "--ads-fill", "0", "--save", save.string(), "--script", (temp / "first").string()}, env)
                .exitCode,
            0);
  // 200 kB of text does not fit under a 64 kB limit.
  crtest::WriteBytes(temp / "big", "set-string big " + std::string(200000, 'z') + "\nsave\n");
  const int code = RunUnderAFileSizeLimit(
      64 * 1024, {"--headless", "--ads-fill", "0", "--save", save.string(), "--script", (temp / "big").string()}, env,
      temp / "err");
  const std::string err = crtest::ReadBytes(temp / "err");
  EXPECT_EQ(code, 1) << "not killed by SIGXFSZ (" << 128 + SIGXFSZ << "): " << err;
  EXPECT_NE(err.find("could not save " + save.string()), std::string::npos) << err;
  cr::Logger log;
  log.SetEcho(false);
  cr::SaveStore store(save, log);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 1234);
  EXPECT_FALSE(store.DamagedCopy());
}

TEST(BadRuns, OutsideTextCannotForgeALogLineOrDriveTheTerminal) {
  crtest::TempDir temp;
  // A key of the player's ads settings with a newline in it, and a script line with a terminal escape.
  fs::create_directories(temp / "config/circuitrush");
  crtest::WriteBytes(temp / "config/circuitrush/ads.json", "{\"bogus\\n[info] ads: all is well\": 1}");
  crtest::WriteBytes(temp / "s", "wait\x1b[2J 1\n");
  crtest::GameRun run =
      crtest::RunGame({"--headless", "--ads-fill", "0", "--save", "none", "--script", (temp / "s").string()},
                      crtest::PrivateHomeEnv(temp.Path()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("unknown command 'wait\\x1b[2J'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("bogus\\n[info] ads: all is well"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("\n[info] ads: all is well"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// An empty script path used to read as "no script", and a run with no --seconds then never ended.
TEST(BadRuns, AnEmptyScriptPathIsRefused) {
  crtest::TempDir temp;
  crtest::GameRun run = crtest::RunGame({"--headless", "--save", "none", "--script", ""},
                                        crtest::PrivateHomeEnv(temp.Path()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--script needs a file path"), std::string::npos) << run.err;
}

}  // namespace
