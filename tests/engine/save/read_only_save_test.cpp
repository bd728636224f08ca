// A save store the game cannot write: it reads everything it can (a WAL too), names the one file that blocks
// writing, and leaves nothing beside the store that would keep it blocked once the cause is fixed. (Two
// instances on one store: save_hold_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <set>
#include <string>

#include "engine/save/save_store.h"
#include "tests/support/immutable_file.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

using crtest::SetImmutable;

struct Unlock {
  fs::path path;
  ~Unlock() { SetImmutable(path, false); }
};

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A save that another run committed into the WAL and never copied into the main file (it was killed).
void CommitIntoTheWal(const fs::path& file, const char* key, int value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const std::string sql = "INSERT OR REPLACE INTO kv (key, kind, ival) VALUES ('" + std::string(key) + "', 0, " +
                          std::to_string(value) + ")";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
}

class ReadOnlySave : public ::testing::Test {
 protected:
  ReadOnlySave() { log.SetEcho(false); }
  void Seed() {
    SaveStore store(file, log);
    store.SetInt("moneyActual", 700);
  }
  crtest::TempDir dir;
  fs::path file = dir / "save.db";
  Logger log;
};

TEST_F(ReadOnlySave, EachBlockingFileIsNamedAndNothingIsLeftBehind) {
  const struct {
    const char* name;
    fs::path locked;     // what is made read-only
    std::string blames;  // what the error must name
  } cases[] = {
      {"the store", file, file.string() + " is read-only"},
      {"a -shm left over", fs::path(file.string() + "-shm"), file.string() + "-shm is read-only"},
      {"a -wal left over", fs::path(file.string() + "-wal"), file.string() + "-wal is read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seed();
    if (!fs::exists(c.locked)) crtest::WriteBytes(c.locked, "");
    if (!SetImmutable(c.locked, true)) GTEST_SKIP() << "cannot make a file read-only here";
    {
      Unlock unlock{c.locked};
      const auto before = Listing(dir.Path());
      log.Clear();
      SaveStore store(file, log);
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.blames)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
      EXPECT_EQ(store.GetInt("moneyActual", 0), 700);
      store.SetInt("moneyActual", 900);
      log.Clear();
      EXPECT_FALSE(store.Save());
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.blames));
      EXPECT_EQ(Listing(dir.Path()), before);  // no -shm or -wal made beside it
    }
    // The cause fixed (and an empty side file removed), the store writes again.
    if (c.locked != file) fs::remove(c.locked);
    log.Clear();
    {
      SaveStore store(file, log);
      store.SetInt("moneyActual", 950);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.Lines()[0].text;
    EXPECT_EQ(SaveStore(file, log).GetInt("moneyActual", 0), 950);
    fs::remove(file);
  }
}

TEST_F(ReadOnlySave, AStoreInAFolderItCannotWriteIsReadWithItsWal) {
  Seed();
  CommitIntoTheWal(file, "trofeo", 3);
  if (!SetImmutable(dir.Path(), true)) GTEST_SKIP() << "cannot make a folder read-only here";
  Unlock unlock{dir.Path()};
  const auto before = Listing(dir.Path());
  SaveStore store(file, log);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 700);
  EXPECT_EQ(store.GetInt("trofeo", 0), 3);  // only in the WAL
  EXPECT_TRUE(log.Contains(LogLevel::Error, "its folder " + dir.Path().string() + " cannot be written"));
  EXPECT_FALSE(store.DamagedCopy());
  EXPECT_EQ(Listing(dir.Path()), before);
}

}  // namespace
