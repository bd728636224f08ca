// The save store's reads, writes and saves on one machine, in one process.
#include "engine/save/save_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/immutable_file.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

using crtest::SetImmutable;

// Each test gets its own temp folder, a store path in it and a silent log. `file` is built from
// `dir`, so `dir` has to stay declared before it. Stores are locals of the test bodies and so are
// destroyed before these members, which leaves the folder and the log in place for a save made by
// a store's destructor.
class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() { log.SetEcho(false); }
  crtest::TempDir dir;
  fs::path file = dir / "save.db";
  Logger log;
};

TEST_F(SaveStoreTest, ValuesSurviveReopening) {
  // The explicit length keeps all three bytes; without it the string would end at the zero byte
  // and hold just "a".
  const std::string withNul("a\0b", 3);
  {
    // This store is closed at the end of the block, before the next one opens, so the values
    // checked below can come only from the file.
    SaveStore store(file, log);
    store.SetInt("zero", 0);
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetInt("negative", -42);
    store.SetString("empty", "");
    store.SetString("time", "83.4");
    store.SetString("accents", "Vehículo ñ 車");
    store.SetString("nul", withNul);
    store.SetString("long", std::string(100000, 'x'));
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());
  }
  // At rest the store is a single file.
  EXPECT_FALSE(fs::exists(dir / "save.db-wal"));

  SaveStore store(file, log);
  EXPECT_FALSE(store.DamagedCopy());
  // The defaults 7 and "d" differ from every stored value, so a lost key cannot pass for a stored
  // zero or a stored empty string.
  EXPECT_EQ(store.GetInt("zero", 7), 0);
  EXPECT_EQ(store.GetInt("min", 7), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("max", 7), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.GetInt("negative", 7), -42);
  EXPECT_EQ(store.GetString("empty", "d"), "");
  EXPECT_EQ(store.GetString("time", "d"), "83.4");
  EXPECT_EQ(store.GetString("accents", "d"), "Vehículo ñ 車");
  EXPECT_EQ(store.GetString("nul", "d"), withNul);
  EXPECT_EQ(store.GetString("long", "d"), std::string(100000, 'x'));
  // Four integers and five strings make nine entries.
  EXPECT_EQ(store.All().size(), 9u);
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_TRUE(log.Lines().empty());
}

// There is no conversion between the two types: the text "5" read as an integer gives the default
// -1, not 5.
TEST_F(SaveStoreTest, MissingKeysAndKeysOfTheOtherTypeReadAsTheDefault) {
  {
    SaveStore store(file, log);
    EXPECT_EQ(store.GetInt("never", 6), 6);
    EXPECT_EQ(store.GetString("never", "600"), "600");
    EXPECT_FALSE(store.HasKey("never"));
    store.SetInt("number", 5);
    store.SetString("text", "5");
    store.SetString("changesType", "was text");
    // The later write replaces the earlier one together with its type, so after reopening the key
    // reads as 9 and no longer as text.
    store.SetInt("changesType", 9);
    ASSERT_TRUE(store.Save());
  }
  SaveStore store(file, log);
  EXPECT_EQ(store.GetString("number", "default"), "default");
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetInt("number", -1), 5);
  EXPECT_EQ(store.GetString("text", "default"), "5");
  EXPECT_TRUE(store.HasKey("number"));
  EXPECT_EQ(store.GetInt("changesType", 0), 9);
  EXPECT_EQ(store.GetString("changesType", "none"), "none");
  EXPECT_EQ(store.All().at("changesType"), SaveStore::Value(int32_t{9}));
}

TEST_F(SaveStoreTest, WritesReachTheFileOnlyOnSave) {
  // `writer` stays open through the whole test, while each look at the file uses a newly opened
  // store. The checks therefore don't depend on an open store noticing what another one wrote.
  SaveStore writer(file, log);
  writer.SetInt("moneyActual", 500);
  writer.SetString("circuitoTime0", "83.4");
  EXPECT_TRUE(writer.HasPendingWrites());
  EXPECT_EQ(writer.GetInt("moneyActual", 0), 500);  // pending writes read back at once
  {
    SaveStore other(file, log);
    EXPECT_FALSE(other.HasKey("moneyActual"));
    EXPECT_FALSE(other.HasKey("circuitoTime0"));
  }
  ASSERT_TRUE(writer.Save());
  EXPECT_FALSE(writer.HasPendingWrites());
  {
    SaveStore other(file, log);
    EXPECT_EQ(other.GetInt("moneyActual", 0), 500);
    EXPECT_EQ(other.GetString("circuitoTime0", "600"), "83.4");
  }
  // A later change to one key leaves the other saved value alone.
  writer.SetInt("moneyActual", 200);
  ASSERT_TRUE(writer.Save());
  SaveStore other(file, log);
  EXPECT_EQ(other.GetInt("moneyActual", 0), 200);
  EXPECT_EQ(other.GetString("circuitoTime0", "600"), "83.4");
}

// Pending means different from what was last saved, not merely set again. The comparison includes
// the type, so the integer 1 and the text "1" count as different.
TEST_F(SaveStoreTest, WritingTheSameValueAgainLeavesNothingPending) {
  SaveStore store(file, log);
  store.SetInt("vib", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("vib", 1);
  EXPECT_FALSE(store.HasPendingWrites());
  store.SetString("vib", "1");  // same text, other type: a real change
  EXPECT_TRUE(store.HasPendingWrites());
}

TEST_F(SaveStoreTest, DestructorSavesPendingWrites) {
  {
    // Save is not called here; the end of the block is what must write both values.
    SaveStore store(file, log);
    store.SetInt("sound", 0);
    store.SetString("note", "kept");
  }
  SaveStore store(file, log);
  EXPECT_EQ(store.GetInt("sound", 1), 0);
  EXPECT_EQ(store.GetString("note", ""), "kept");
}

TEST_F(SaveStoreTest, CreatesMissingParentFolders) {
  // None of the three folders exists yet, and a single open and close of the store has to create
  // them all.
  const fs::path nested = dir / "a" / "b" / "c" / "save.db";
  {
    SaveStore store(nested, log);
    store.SetInt("LevelID", 3);
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  SaveStore store(nested, log);
  EXPECT_EQ(store.GetInt("LevelID", 0), 3);
}

TEST_F(SaveStoreTest, KeysThatLookLikeSqlArePlainKeys) {
  // Quotes, comment signs, parameter markers and wildcards would change the meaning of a statement
  // pasted together from text. The empty key, the line breaks and the zero byte would show a key
  // that gets dropped or cut short.
  const std::vector<std::string> keys = {
      "x'); DROP TABLE kv;--",
      "'",
      "\"",
      "''",
      "a\"b'c",
      "%",
      "_",
      "?1",
      ":key",
      "@v",
      "$x",
      ";",
      "--",
      "/* c */",
      "",
      " ",
      "kv",
      "sqlite_schema",
      "key\nwith\nlines",
      std::string("nul\0inside", 10),
  };
  {
    SaveStore store(file, log);
    // Each key gets its own number, from 100 for the first to 119 for the last, so two keys that
    // were mixed up would show a wrong value and not just a missing one.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 100);
    store.SetString(keys[0] + "s", "value'); DROP TABLE kv;--");
    ASSERT_TRUE(store.Save());
  }
  SaveStore store(file, log);
  EXPECT_FALSE(store.DamagedCopy());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i) + 100) << i;
  EXPECT_EQ(store.GetString(keys[0] + "s", ""), "value'); DROP TABLE kv;--");
  // Twenty keys and the one string entry make 21, so nothing was merged, dropped or added.
  EXPECT_EQ(store.All().size(), keys.size() + 1);
}

TEST_F(SaveStoreTest, EmptyFilesStartAFreshStoreWithoutAWarning) {
  // A 0-byte file, and a SQLite file that got no further than its header.
  crtest::WriteBytes(file, "");
  const fs::path headerOnly = dir / "header-only.db";
  {
    // SQLite itself makes this file. Switching to WAL mode writes the header but creates no table,
    // and the size check below makes sure the case is not just a second 0-byte file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(headerOnly.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(headerOnly), 0u);
  }
  // Each file is opened twice: the first store must find it empty and saves a value when it
  // closes, the second must read that value back.
  for (const fs::path& path : {file, headerOnly}) {
    {
      SaveStore store(path, log);
      EXPECT_FALSE(store.DamagedCopy()) << path;
      EXPECT_TRUE(store.All().empty());
      store.SetInt("ganadas", 2);
    }
    SaveStore store(path, log);
    EXPECT_EQ(store.GetInt("ganadas", 0), 2) << path;
  }
  EXPECT_TRUE(log.Lines().empty());
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(SaveStoreTest, AStoreThatCannotOpenItsFileKeepsValuesInMemoryAndFailsToSave) {
  const fs::path folder = dir / "save.db";  // a folder where the file should be
  // The inner folder is there for the check near the end: had the store removed or replaced the
  // folder in its way, this one would be gone.
  fs::create_directories(folder / "inside");
  SaveStore store(folder, log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, folder.string()));
  store.SetInt("moneyActual", 100);
  EXPECT_EQ(store.GetInt("moneyActual", 0), 100);
  // Opening has already logged an error with this path, so the log is emptied to make sure the one
  // found below comes from Save.
  log.Clear();
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_TRUE(log.Contains(LogLevel::Error, folder.string()));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));  // left as it was
  EXPECT_FALSE(store.DamagedCopy());
}

TEST_F(SaveStoreTest, AReadOnlyFileStillServesItsValuesAndSaveFails) {
  {
    SaveStore store(file, log);
    store.SetInt("moneyActual", 700);
  }
  // Where the file cannot be locked the test is skipped, since Save would then succeed and the
  // expectations below would not apply.
  if (!SetImmutable(file, true)) GTEST_SKIP() << "cannot make a file read-only here";
  // Lifts the lock on every way out of the test, a failed ASSERT included. As a local it is
  // destroyed before the fixture's `dir`, so the file can be deleted again by the time the temp
  // folder is cleaned up.
  struct Unlock {
    fs::path path;
    ~Unlock() { SetImmutable(path, false); }
  } unlock{file};
  const std::string bytes = crtest::ReadBytes(file);
  {
    SaveStore store(file, log);
    EXPECT_FALSE(store.DamagedCopy());
    EXPECT_EQ(store.GetInt("moneyActual", 0), 700);
    // The value 900 is still pending when this store is destroyed with the file locked, so the 700
    // read at the end also covers the destructor's attempt to save.
    store.SetInt("moneyActual", 900);
    log.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("moneyActual", 0), 900);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  }
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole binary file.
  EXPECT_TRUE(crtest::ReadBytes(file) == bytes);
  ASSERT_TRUE(SetImmutable(file, false));
  SaveStore store(file, log);
  EXPECT_FALSE(store.DamagedCopy());
  EXPECT_EQ(store.GetInt("moneyActual", 0), 700);
}

TEST(SaveStoreInMemory, WorksWithoutAnyFile) {
  crtest::TempDir dir;
  // The working folder becomes an empty temp folder, so a file created under a relative name would
  // be caught by the is_empty check. The setting belongs to the whole process, hence the return to
  // the previous folder at the end, before `dir` is destroyed.
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  Logger log;
  log.SetEcho(false);
  {
    SaveStore store(log);
    EXPECT_TRUE(store.Path().empty());
    EXPECT_EQ(store.GetInt("sound", 1), 1);
    store.SetInt("sound", 0);
    store.SetString("circuitoTime3", "70.5");
    EXPECT_EQ(store.GetInt("sound", 1), 0);
    EXPECT_EQ(store.GetInt("circuitoTime3", -1), -1);
    // With no file behind the store, Save still succeeds and clears the pending state, and the
    // values stay readable.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_EQ(store.GetString("circuitoTime3", "600"), "70.5");
  }
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  EXPECT_TRUE(log.Lines().empty());
  fs::current_path(previous);
}

// Remembers an environment variable and restores it on destruction, so a test's changes don't leak
// into later tests. An empty `saved_` means the variable was not set, which is kept apart from
// being set to an empty text.
class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // The text is copied because the pointer from getenv may stop being valid once the variable is
    // changed.
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~ScopedEnv() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SaveStoreDefaultPath, FollowsXdgDataHomeWhenItIsAbsolute) {
  ScopedEnv xdg("XDG_DATA_HOME");
  ScopedEnv home("HOME");
  // A fixed HOME makes the expected fallback paths the same for whoever runs the test.
  home.Set("/home/player");
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  // Only an absolute path is taken over. A relative, an empty and an unset value all lead to
  // .local/share below HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/circuitrush/save.db"},
      {"relative/xdg", "/home/player/.local/share/circuitrush/save.db"},
      {"", "/home/player/.local/share/circuitrush/save.db"},
      {std::nullopt, "/home/player/.local/share/circuitrush/save.db"},
  };
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    EXPECT_EQ(SaveStore::DefaultPath("circuitrush"), fs::path(c.expected)) << c.xdg.value_or("(unset)");
  }
  // The folder is the product id's.
  xdg.Set("/data/xdg");
  EXPECT_EQ(SaveStore::DefaultPath("kart"), fs::path("/data/xdg/kart/save.db"));
}

}  // namespace
