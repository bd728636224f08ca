// Files that are not a valid store are moved aside untouched and the game starts with a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "tests/support/temp_dir.h"

namespace {

using cr::Logger;
using cr::LogLevel;
using cr::SaveStore;
namespace fs = std::filesystem;

// Opens `path` with SQLite directly (default rollback journal) and runs `sql`.
void RawExec(const fs::path& path, const std::string& sql) {
  // A failed ASSERT returns from this helper alone, so callers go on unless they check for a fatal
  // failure themselves.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the text; the check of rc waits until the end because a
  // failing ASSERT returns at once and would leave the database open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A real store with enough rows to span many pages.
void MakeRealStore(const fs::path& path) {
  // 400 values of 100 bytes make about 40,000 bytes, close to ten pages of 4096. The store ends on
  // return, so callers can cut or overwrite the file with nothing holding it.
  Logger log;
  log.SetEcho(false);
  SaveStore store(path, log);
  for (int i = 0; i < 400; ++i)
    store.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
  ASSERT_TRUE(store.Save());
}

// The fixed seed gives the same bytes in each run, so a failure can be repeated.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Gives local time in the form the damaged copies carry in their names, such as 20240309T070502:
// 15 characters, well within the buffer.
std::string LocalStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return text;
}

// Compares file contents without printing kilobytes of binary on a mismatch.
::testing::AssertionResult HoldsBytes(const fs::path& path, const std::string& expected) {
  const std::string actual = crtest::ReadBytes(path);
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " holds " << actual.size() << " bytes that differ from the "
                                       << expected.size() << " expected";
}

struct DamageCase {
  const char* name;
  // Leaves the damaged file at the given path, with no store or connection still open on it.
  std::function<void(const fs::path&)> make;
};

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"random bytes", [](const fs::path& p) { crtest::WriteBytes(p, RandomBytes(8192, 1)); }},
      {"a short text file", [](const fs::path& p) { crtest::WriteBytes(p, "moneyActual=50000\n"); }},
      {"a store cut to half its size",
       [](const fs::path& p) {
         MakeRealStore(p);
         // The start of the file stays intact, so looking at the header alone would not reveal the
         // damage.
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"a store cut inside its header",
       [](const fs::path& p) {
         MakeRealStore(p);
         // A SQLite header takes 100 bytes, so 60 leave only part of it.
         fs::resize_file(p, 60);
       }},
      {"a store with garbage over a data page",
       [](const fs::path& p) {
         MakeRealStore(p);
         std::string bytes = crtest::ReadBytes(p);
         // The noise goes to bytes 8192 to 9215, the start of the third page, so the file must
         // reach beyond three pages for the overwrite to fall inside it.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         const std::string noise = RandomBytes(1024, 2);
         bytes.replace(2 * 4096, noise.size(), noise);  // over a b-tree page header
         crtest::WriteBytes(p, bytes);
       }},
      {"a SQLite file of another program",
       [](const fs::path& p) {
         // A perfectly valid database without a kv table: being sound SQLite is not enough to be
         // accepted.
         RawExec(p, "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES ('ana', 10);");
       }},
      {"a store whose key table has another layout",
       [](const fs::path& p) {
         MakeRealStore(p);
         // The table name matches but the columns do not, so a check for the name alone would let
         // this file through.
         RawExec(p, "DROP TABLE kv; CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES ('a', 1);");
       }},
      {"a store holding a value of unknown kind",
       [](const fs::path& p) {
         MakeRealStore(p);
         RawExec(p, "PRAGMA ignore_check_constraints=ON; INSERT INTO kv VALUES ('odd', 7, NULL, NULL);");
       }},
      {"a store whose schema text is corrupt",
       [](const fs::path& p) {
         MakeRealStore(p);
         // With writable_schema on, SQLite allows a direct edit of its schema table. The
         // unfinished CREATE TABLE text cannot be parsed by the next connection that loads the
         // schema.
         RawExec(p, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='CREATE TABLE kv(' WHERE name='kv';");
       }},
      {"a store from an unknown version",
       [](const fs::path& p) {
         MakeRealStore(p);
         // Tables and rows stay good; the version number is the sole reason to refuse this file.
         RawExec(p, "PRAGMA user_version=99;");
       }},
  };
  return cases;
}

// Checks that `store` moved `original` (whose bytes were `bytes`) aside, said so, and started empty.
void ExpectMovedAside(const SaveStore& store, const Logger& log, const fs::path& original, const std::string& bytes) {
  // Stops here when nothing was moved, since the next line dereferences the optional.
  ASSERT_TRUE(store.DamagedCopy());
  const fs::path& copy = *store.DamagedCopy();
  EXPECT_EQ(copy.parent_path(), original.parent_path());
  // Dots in the original name are escaped to match literally. The optional number at the end
  // allows a name already taken, as in save.db.damaged-20240309T070502-2.
  EXPECT_TRUE(std::regex_match(copy.filename().string(),
                               std::regex(std::regex_replace(original.filename().string(), std::regex("\\."), "\\.") +
                                          "\\.damaged-[0-9]{8}T[0-9]{6}(-[0-9]+)?")))
      << copy;
  EXPECT_TRUE(HoldsBytes(copy, bytes)) << "the damaged bytes changed";
  bool named = false;
  // One warning has to hold both paths; two lines naming one each would not do.
  for (const auto& line : log.Lines())
    named = named || (line.level == LogLevel::Warning && line.text.find(original.string()) != std::string::npos &&
                      line.text.find(copy.string()) != std::string::npos);
  EXPECT_TRUE(named) << "no warning names both paths";
  EXPECT_TRUE(store.All().empty());
}

TEST(SaveStoreDamaged, IsMovedAsideAndTheStoreStartsFresh) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    crtest::TempDir dir;
    const fs::path file = dir / "save.db";
    c.make(file);
    // A fatal failure inside make or its helpers only returned from them, so without this check
    // the test would go on with a half-made file.
    if (::testing::Test::HasFatalFailure()) return;
    // Read before the store opens the path, because afterwards a fresh store stands there.
    const std::string bytes = crtest::ReadBytes(file);
    Logger log;
    log.SetEcho(false);
    {
      SaveStore store(file, log);
      ExpectMovedAside(store, log, file, bytes);
      EXPECT_EQ(store.GetInt("moneyActual", 0), 0);
      // No Save call follows: the end of the store writes the pending change, and the reopened
      // store below must find the 100.
      store.SetInt("moneyActual", 100);
    }
    // The fresh store is a sound store of its own.
    Logger again;
    again.SetEcho(false);
    SaveStore store(file, again);
    EXPECT_FALSE(store.DamagedCopy());
    EXPECT_EQ(store.GetInt("moneyActual", 0), 100);
    EXPECT_TRUE(again.Lines().empty());
  }
}

// A damaged file's WAL belongs to it: it moves along, is not copied into the damaged file, and is not replayed
// into the fresh store.
TEST(SaveStoreDamaged, TakesItsWriteAheadLogAlong) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection would normally copy the WAL into the main file and delete it;
    // this setting leaves both as a killed program would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE players(name TEXT);"
                           "INSERT INTO players VALUES ('ana');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const fs::path wal = dir / "save.db-wal";
  ASSERT_TRUE(fs::exists(wal));
  // Both files are read after the connection has closed, so these are their final bytes. Unchanged
  // main bytes later prove that the WAL was not copied in.
  const std::string mainBytes = crtest::ReadBytes(file);
  const std::string walBytes = crtest::ReadBytes(wal);
  ASSERT_FALSE(walBytes.empty());

  Logger log;
  log.SetEcho(false);
  {
    SaveStore store(file, log);
    ExpectMovedAside(store, log, file, mainBytes);
    ASSERT_TRUE(store.DamagedCopy());
    // SQLite finds a WAL by adding -wal to the database name, so it must follow the new name of
    // the copy for the pair to stay readable together.
    EXPECT_TRUE(HoldsBytes(store.DamagedCopy()->string() + "-wal", walBytes));
  }  // the next instance opens it after this one has ended
  Logger again;
  again.SetEcho(false);
  // A WAL left under the old name would show up here, as damage or as a logged line.
  SaveStore reopened(file, again);
  EXPECT_FALSE(reopened.DamagedCopy());
  EXPECT_TRUE(again.Lines().empty());
}

TEST(SaveStoreDamaged, NeverOverwritesAnEarlierDamagedCopy) {
  crtest::TempDir dir;
  const fs::path file = dir / "save.db";
  // Copies that hold the names this second and the next two would get.
  const std::time_t now = std::time(nullptr);
  // Three consecutive seconds are taken, so the store still meets an occupied name if the clock
  // ticks on during the test.
  std::vector<fs::path> earlier;
  for (int i = 0; i < 3; ++i) {
    earlier.push_back(dir / ("save.db.damaged-" + LocalStamp(now + i)));
    crtest::WriteBytes(earlier.back(), "earlier copy " + std::to_string(i));
  }
  std::vector<fs::path> copies;
  for (int i = 0; i < 2; ++i) {
    const std::string bytes = RandomBytes(4096, 10 + i);
    // The store of the previous pass ended with its loop body, so its fresh file can be
    // overwritten with new damage. Seeds 10 and 11 make the two copies differ.
    crtest::WriteBytes(file, bytes);
    Logger log;
    log.SetEcho(false);
    SaveStore store(file, log);
    ExpectMovedAside(store, log, file, bytes);
    if (store.DamagedCopy()) copies.push_back(*store.DamagedCopy());
  }
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], copies[1]);
  // Checks both sides: the earlier copies keep their text, and neither new copy reports one of
  // their names as its own.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(crtest::ReadBytes(earlier[i]), "earlier copy " + std::to_string(i));
    for (const fs::path& copy : copies) EXPECT_NE(copy, earlier[i]);
  }
}

}  // namespace
