// What a save path can be besides a save file, and what the store says about each: it names the path and what is
// wrong with it, creates nothing beside it, and starts with an empty store that reports every Save as failed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/save/save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

// Collects bare names into a sorted set, so two listings compare equal whatever order the folder
// is read in. A file whose contents changed under the same name does not show up here.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(SavePath, EachKindOfNonFileIsNamedWithWhatItIs) {
  struct Case {
    const char* name;
    // Builds the obstacle inside the empty folder it is given and returns the path to open, which
    // need not exist: the trailing slash case creates nothing.
    std::function<fs::path(const fs::path& dir)> make;  // the path handed to the store
    std::string said;                                   // the words after the path in the message
  } cases[] = {
      {"symlink loop",
       [](const fs::path& d) {
         // A link may be created before its target exists, so a can point to b first; following
         // either one then goes a, b, a without end.
         fs::create_symlink(d / "b", d / "a");
         fs::create_symlink(d / "a", d / "b");
         return d / "a";
       },
       " is a loop of symbolic links"},
      {"dangling symlink",
       [](const fs::path& d) {
         // The target is stored as the relative text gone.db, and the message has to quote that
         // text, not a resolved path.
         fs::create_symlink("gone.db", d / "save.db");
         return d / "save.db";
       },
       " is a symbolic link to 'gone.db', which does not exist"},
      {"character device",
       [](const fs::path& d) {
         fs::create_symlink("/dev/null", d / "save.db");
         return d / "save.db";
       },
       " is a character device, not a file"},
      {"named pipe",
       [](const fs::path& d) {
         // Opening a pipe for reading normally waits for a writer, and none comes here, so a store
         // that simply opened it would hang the test.
         mkfifo((d / "save.db").c_str(), 0600);
         return d / "save.db";
       },
       " is a named pipe, not a file"},
      {"folder",
       [](const fs::path& d) {
         fs::create_directory(d / "save.db");
         return d / "save.db";
       },
       " is a folder, not a file"},
      {"trailing slash", [](const fs::path& d) { return fs::path((d / "newdir").string() + "/"); },
       " names a folder (it ends in '/'), not a file"},
  };
  for (const auto& c : cases) {
    crtest::TempDir dir;
    const fs::path path = c.make(dir.Path());
    // Taken after make has run, so the obstacle itself is part of the expected listing.
    const auto before = Listing(dir.Path());
    Logger log;
    log.SetEcho(false);
    {
      SaveStore store(path, log);
      EXPECT_FALSE(store.CanSave()) << c.name;
      // Leaves a change pending, so the end of the store is also exercised before the folder is
      // listed again.
      store.SetInt("moneyActual", 5);
      EXPECT_FALSE(store.Save()) << c.name;
      EXPECT_NE(store.SaveProblem().find(c.said), std::string::npos) << c.name << ": " << store.SaveProblem();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string() + c.said)) << c.name << ": " << log.Lines()[0].text;
    EXPECT_EQ(Listing(dir.Path()), before) << c.name << ": nothing is made beside it";
  }
}

TEST(SavePath, AWalThatIsAFolderIsNamed) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  Logger log;
  log.SetEcho(false);
  { SaveStore(file, log).SetInt("moneyActual", 700); }
  fs::create_directory(file.string() + "-wal");
  SaveStore store(file, log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + "-wal is a folder, not a file"));
}

// Root reads every file: the unreadable save is tried as another user.
TEST(SavePath, AnUnreadableSaveSaysItCannotBeReadNotThatItIsReadOnly) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  {
    Logger log;
    log.SetEcho(false);
    SaveStore(file, log).SetInt("moneyActual", 700);
  }
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  // Opens the folder to the other user, so that the mode of the file is the one thing in the way.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // This happens in a child since root given up this way cannot be regained.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    Logger log;
    log.SetEcho(false);
    SaveStore store(file, log);
    const bool said = log.Contains(LogLevel::Error, file.string() + " cannot be read (Permission denied)");
    // Expectations failing in the child would not reach the parent, so the exit status carries the
    // result: 0 passed, 1 failed, 90 could not switch user. Using _exit also keeps the child from
    // running the destructor of its copy of dir.
    _exit(said && !log.Contains("read-only") && !store.CanSave() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 90) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod(file.c_str(), 0600);
}

}  // namespace
