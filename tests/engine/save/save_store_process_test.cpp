// The save store across processes: a second process reads what the first saved, a process killed in the middle
// of a burst of saves leaves a readable file, and a full disk makes Save fail without losing the writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>

#include "engine/save/save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

// Runs `body` in a forked child and returns its exit code (128 + signal if it died of one).
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ReadInt(int fd, int32_t& value) {
  char* out = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, out + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

std::string Payload(int32_t n) { return std::string(3000 + n % 1500, static_cast<char>('a' + n % 26)); }

TEST(SaveStoreProcesses, AnotherProcessReadsWhatWasSaved) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  const int code = RunInChild([&] {
    Logger log;
    log.SetEcho(false);
    SaveStore store(file, log);
    store.SetInt("moneyActual", 800);
    store.SetString("circuitoTime2", "71.25");
    if (!store.Save()) return 1;
    store.SetInt("LevelID", 4);  // left to the application's normal end
    return 0;
  });
  ASSERT_EQ(code, 0);

  Logger log;
  log.SetEcho(false);
  SaveStore store(file, log);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 800);
  EXPECT_EQ(store.GetString("circuitoTime2", "600"), "71.25");
  EXPECT_EQ(store.GetInt("LevelID", 0), 4);
  EXPECT_TRUE(log.Lines().empty());
}

// The child saves a counter, ten copies of it and a payload derived from it in each transaction, and reports each
// committed counter through a pipe; the parent kills it mid-burst, several times over on the same file.
TEST(SaveStoreProcesses, KillDuringABurstOfSavesKeepsTheLastCommit) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  int32_t lastReported = 0;

  for (int round = 0; round < 6; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      Logger log;
      log.SetEcho(false);
      SaveStore store(file, log);
      int32_t n = store.GetInt("counter", 0);
      for (;;) {
        ++n;
        store.SetInt("counter", n);
        for (int k = 0; k < 10; ++k) store.SetInt("copy" + std::to_string(k), n);
        store.SetString("payload", Payload(n));
        if (!store.Save()) _exit(3);
        if (write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(4);
      }
    }
    close(pipeFds[1]);
    int32_t value = 0;
    int reports = 0;
    // Vary the moment of the kill from round to round.
    const int killAfter = 20 + round * 7;
    while (reports < killAfter && ReadInt(pipeFds[0], value)) {
      ++reports;
      lastReported = value;
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    while (ReadInt(pipeFds[0], value)) lastReported = value;  // reports still in the pipe
    close(pipeFds[0]);
    ASSERT_GE(reports, killAfter);

    Logger log;
    log.SetEcho(false);
    SaveStore store(file, log);
    ASSERT_FALSE(store.DamagedCopy()) << "round " << round;
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "damaged"));
    const int32_t counter = store.GetInt("counter", -1);
    // Every reported commit is there; at most one more commit finished after the last report.
    EXPECT_GE(counter, lastReported) << "round " << round;
    EXPECT_LE(counter, lastReported + 1) << "round " << round;
    // A transaction is all or nothing.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(store.GetInt("copy" + std::to_string(k), -1), counter);
    EXPECT_EQ(store.GetString("payload", ""), Payload(counter));
    lastReported = counter;
  }
}

// With writes beyond a small size refused (as on a full disk), Save fails, says so with the path, and keeps the
// writes; once space is back the next Save stores them.
TEST(SaveStoreProcesses, SaveOnAFullDiskFailsAndKeepsTheWrites) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  const std::string big(1 << 20, 'z');
  const int code = RunInChild([&] {
    Logger log;
    log.SetEcho(false);
    SaveStore store(file, log);
    store.SetInt("before", 1);
    if (!store.Save()) return 10;

    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return 11;
    rlimit small = saved;
    small.rlim_cur = 256 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 12;

    store.SetString("big", big);
    store.SetInt("moneyActual", 300);
    if (store.Save()) return 13;
    if (!store.HasPendingWrites()) return 14;
    if (store.GetString("big", "") != big || store.GetInt("moneyActual", 0) != 300) return 15;
    if (!log.Contains(LogLevel::Error, file.string())) return 16;

    if (setrlimit(RLIMIT_FSIZE, &saved) != 0) return 17;
    if (!store.Save()) return 18;
    if (store.HasPendingWrites()) return 19;
    return 0;
  });
  ASSERT_EQ(code, 0);

  Logger log;
  log.SetEcho(false);
  SaveStore store(file, log);
  EXPECT_FALSE(store.DamagedCopy());
  EXPECT_EQ(store.GetInt("before", 0), 1);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 300);
  EXPECT_EQ(store.GetString("big", ""), big);
}

}  // namespace
