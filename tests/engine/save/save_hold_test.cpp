// One store holds a save file at a time. A second store on the same file (another instance of the game) reads
// it in full, says that another instance holds it, and never writes, so it cannot wipe the first one's
// progress; the hold ends with its store (or its process, however it ends). And a save on a full disk is read in
// full and said to be unsaveable, instead of showing an empty profile.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/save/save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

class SaveHold : public ::testing::Test {
 protected:
  SaveHold() {
    first.SetEcho(false);
    second.SetEcho(false);
  }
  crtest::TempDir dir;
  fs::path file = dir / "save.db";
  Logger first, second;
};

TEST_F(SaveHold, ASecondStoreReadsEverythingAndCannotWipeTheFirstOnesProgress) {
  { SaveStore(file, first).SetInt("moneyActual", 1234); }
  SaveStore a(file, first);
  a.SetInt("moneyActual", a.GetInt("moneyActual", 0) + 500);  // a won race
  ASSERT_TRUE(a.Save());
  {
    SaveStore b(file, second);
    EXPECT_EQ(b.GetInt("moneyActual", 0), 1734);  // what the first one saved so far
    EXPECT_TRUE(second.Contains(LogLevel::Warning, file.string() + " is in use by another instance of the game"));
    EXPECT_FALSE(b.CanSave());
    b.SetInt("moneyActual", b.GetInt("moneyActual", 0) + 500);  // its own win would overwrite the first's next one
    EXPECT_FALSE(b.Save());
    EXPECT_TRUE(second.Contains(LogLevel::Error, "could not save " + file.string() +
                                                     ": another instance of the game holds it; kept 1 unsaved change"));
  }  // its end (which saves what is pending) writes nothing either
  a.SetInt("moneyActual", a.GetInt("moneyActual", 0) + 500);
  ASSERT_TRUE(a.Save());
  EXPECT_TRUE(first.Lines().empty());
  Logger later;
  later.SetEcho(false);
  EXPECT_EQ(SaveStore(file, later).GetInt("moneyActual", 0), 2234);
}

TEST_F(SaveHold, TheHoldEndsWithItsStoreAndWithItsProcess) {
  { SaveStore(file, first).SetInt("moneyActual", 10); }
  {
    SaveStore b(file, second);
    EXPECT_TRUE(b.CanSave());  // the first one has ended
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    Logger log;
    log.SetEcho(false);
    SaveStore held(file, log);
    const char holds = held.CanSave() ? '1' : '0';
    if (write(ready[1], &holds, 1) != 1) _exit(1);
    pause();  // until killed, with the store still open
    _exit(0);
  }
  close(ready[1]);
  char holds = 0;
  ASSERT_EQ(read(ready[0], &holds, 1), 1);
  close(ready[0]);
  EXPECT_EQ(holds, '1');
  {
    SaveStore meanwhile(file, second);
    EXPECT_FALSE(meanwhile.CanSave());
    EXPECT_EQ(meanwhile.GetInt("moneyActual", 0), 10);
  }
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  SaveStore after(file, second);
  EXPECT_TRUE(after.CanSave());
  EXPECT_EQ(after.GetInt("moneyActual", 0), 10);
}

TEST_F(SaveHold, TwoInstancesCreatingOneFreshStoreNeverMoveTheOthersStoreAside) {
  for (int trial = 0; trial < 20; ++trial) {
    const fs::path fresh = dir / ("fresh" + std::to_string(trial) + ".db");
    Logger logs[2];
    bool saved[2] = {false, false};
    auto run = [&](int i) {
      logs[i].SetEcho(false);
      SaveStore store(fresh, logs[i]);
      store.SetInt("from" + std::to_string(i), i + 1);
      saved[i] = store.Save();
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_TRUE(saved[0] || saved[1]) << "trial " << trial;
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(logs[i].Contains("damaged")) << "trial " << trial;
      if (saved[i]) {
        EXPECT_TRUE(logs[i].Lines().empty()) << logs[i].Lines()[0].text;
      }
    }
    Logger check;
    check.SetEcho(false);
    SaveStore store(fresh, check);
    EXPECT_FALSE(store.DamagedCopy());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(store.GetInt("from" + std::to_string(i), 0), saved[i] ? i + 1 : 0);
  }
}

// A small file system of its own, filled up; needs the right to mount (root), else the test skips.
class FullDisk {
 public:
  explicit FullDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at);
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=512k") == 0;
  }
  ~FullDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void Fill() {
    std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    if (f) std::fclose(f);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(SaveHold, ASaveOnAFullDiskIsReadInFullAndSaidToBeUnsaveable) {
  FullDisk disk(dir / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const fs::path saveFile = dir / "disk" / "save.db";
  {
    SaveStore store(saveFile, first);
    store.SetInt("moneyActual", 1234);
    store.SetString("circuitoTime2", "71.25");
  }
  disk.Fill();
  SaveStore store(saveFile, second);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 1234);
  EXPECT_EQ(store.GetString("circuitoTime2", ""), "71.25");
  EXPECT_TRUE(second.Contains(LogLevel::Error, saveFile.string() + " cannot be written (the disk is full)"))
      << (second.Lines().empty() ? "" : second.Lines()[0].text);
  EXPECT_FALSE(store.DamagedCopy());
  store.SetInt("moneyActual", 1734);
  EXPECT_FALSE(store.Save());
}

}  // namespace
