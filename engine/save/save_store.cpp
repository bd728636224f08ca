#include "engine/save/save_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/timestamp.h"

namespace cr {
namespace fs = std::filesystem;

namespace {

// Stamped into the file header so that a file can be recognised as ours ("CRsv").
constexpr int32_t kApplicationId = 0x43527376;
constexpr int32_t kSchemaVersion = 1;
// How long a store waits for another instance's write (and its fsync) before it gives up. A second is far
// too short on a loaded machine, where one fsync alone can take longer; a save that could have landed by
// waiting must not be reported as failed.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kWalSwitchPauseMs = 25;

enum RowKind : int { kIntRow = 0, kStringRow = 1 };

constexpr const char* kCreateSchema =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " ival INTEGER,"
    " sval TEXT"
    ") WITHOUT ROWID";
constexpr const char* kSchemaColumns[] = {"key", "kind", "ival", "sval"};

// The SQLite files that belong to a store besides the store itself. The WAL holds committed saves that are not yet
// copied into the main file, so it travels with the main file when that is moved aside; the -shm file is only an
// index that SQLite rebuilds from the WAL.
constexpr const char* kCarriedSideFiles[] = {"-wal", "-journal"};
constexpr const char* kIndexSideFile = "-shm";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Prepared() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int PrepareResult() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsDiskFull(int os) { return os == ENOSPC || os == EDQUOT || os == EFBIG; }

std::string DiskFullText(int os) { return os == EFBIG ? "it would pass the file size limit" : "the disk is full"; }

// SQLite's words, with what the system said when a file operation failed ("disk I/O error" alone does not
// tell a full disk from a broken one).
std::string ErrorText(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const int os = db ? sqlite3_system_errno(db) : 0;
  if (os != 0 && IsDiskFull(os)) return DiskFullText(os);
  std::string text = sqlite3_errstr(rc);
  const char* detail = db ? sqlite3_errmsg(db) : nullptr;
  if (detail && text != detail) text += std::string(": ") + detail;
  if (os != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
    text += std::string(" (") + std::strerror(os) + ")";
  return text;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that yields one integer (most PRAGMAs). Returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
  Statement st(db, sql);
  if (!st.Prepared()) return st.PrepareResult() != SQLITE_OK ? st.PrepareResult() : SQLITE_ERROR;
  const int rc = sqlite3_step(st.Get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  out = sqlite3_column_int64(st.Get(), 0);
  return SQLITE_OK;
}

std::string ColumnString(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

struct Inspection {
  enum class Verdict { Ours, Empty, Damaged, Failed };
  Verdict verdict = Verdict::Failed;
  std::string reason;
  std::map<std::string, SaveStore::Value> values;
};

Inspection Judged(Inspection::Verdict verdict, std::string reason) {
  Inspection result;
  result.verdict = verdict;
  result.reason = std::move(reason);
  return result;
}

// Sorts a failed read into "the file is damaged" or "the file could not be read" (locked, I/O error...).
Inspection ReadFailure(sqlite3* db, int rc) {
  return Judged(IsDamageCode(rc) ? Inspection::Verdict::Damaged : Inspection::Verdict::Failed, ErrorText(db, rc));
}

Inspection InspectSnapshot(sqlite3* db);

// Only reads: nothing here may write to a file that may turn out to be damaged. All in one read transaction,
// so that a store another instance is creating at this moment is seen before or after, never half made (which
// would look damaged and be moved aside with that instance's progress).
Inspection Inspect(sqlite3* db) {
  if (int rc = Exec(db, "BEGIN"); rc != SQLITE_OK) return ReadFailure(db, rc);
  Inspection result = InspectSnapshot(db);
  Exec(db, "COMMIT");
  return result;
}

Inspection InspectSnapshot(sqlite3* db) {
  using V = Inspection::Verdict;
  int64_t applicationId = 0, userVersion = 0, objectCount = 0;
  if (int rc = QueryInt(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK) return ReadFailure(db, rc);
  if (int rc = QueryInt(db, "PRAGMA user_version", userVersion); rc != SQLITE_OK) return ReadFailure(db, rc);
  if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objectCount); rc != SQLITE_OK)
    return ReadFailure(db, rc);

  // A 0-byte file, or a database that never got past its first write: nothing in it to lose.
  if (applicationId == 0 && userVersion == 0 && objectCount == 0) return Judged(V::Empty, {});
  if (applicationId != kApplicationId) return Judged(V::Damaged, "not a save store of this game");
  if (userVersion != kSchemaVersion)
    return Judged(V::Damaged, "unknown save store version " + std::to_string(userVersion));

  {
    Statement columns(db, "PRAGMA table_info(kv)");
    if (!columns.Prepared()) return ReadFailure(db, columns.PrepareResult());
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) names.push_back(ColumnString(columns.Get(), 1));
    if (rc != SQLITE_DONE) return ReadFailure(db, rc);
    if (names != std::vector<std::string>(std::begin(kSchemaColumns), std::end(kSchemaColumns)))
      return Judged(V::Damaged, "the key table has an unexpected layout");
  }

  {
    Statement check(db, "PRAGMA integrity_check");
    if (!check.Prepared()) return ReadFailure(db, check.PrepareResult());
    const int rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return ReadFailure(db, rc);
    std::string first = ColumnString(check.Get(), 0);
    if (first != "ok") {
      // Its report spans lines; keep the log line one line long.
      for (char& c : first) c = c == '\n' ? ' ' : c;
      if (first.size() > 200) first = first.substr(0, 200) + "...";
      return Judged(V::Damaged, "integrity check failed: " + first);
    }
  }

  Inspection result = Judged(V::Ours, {});
  Statement rows(db, "SELECT key, kind, ival, sval FROM kv");
  if (!rows.Prepared()) return ReadFailure(db, rows.PrepareResult());
  int rc;
  while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    sqlite3_stmt* st = rows.Get();
    std::string key = ColumnString(st, 0);
    const int64_t kind = sqlite3_column_int64(st, 1);
    if (kind == kIntRow && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
      const int64_t value = sqlite3_column_int64(st, 2);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return Judged(V::Damaged, "an integer value is out of range");
      result.values.emplace(std::move(key), static_cast<int32_t>(value));
    } else if (kind == kStringRow && sqlite3_column_type(st, 3) == SQLITE_TEXT) {
      result.values.emplace(std::move(key), ColumnString(st, 3));
    } else {
      return Judged(V::Damaged, "a value of unknown kind");
    }
  }
  if (rc != SQLITE_DONE) return ReadFailure(db, rc);
  return result;
}

// Durability: the store runs in WAL mode with synchronous=FULL. A commit appends the changed pages to the WAL and
// ends with a commit frame whose checksum covers the whole transaction; on the next open SQLite replays frames only
// up to the last complete commit. A SIGKILL in the middle of a Save therefore leaves the previous commit intact and
// the torn tail ignored, and the main file is only ever rewritten by checkpoints of fully committed frames. The
// kernel keeps every write() a killed process made, so this holds even without a sync; FULL adds one fsync of the
// WAL per Save so that a power cut also keeps every save that Save() reported as done. One fsync per Save is also
// cheaper than the rollback journal's several.
int Configure(sqlite3* db) {
  int rc = Exec(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return rc;
  // Where WAL is not available (no shared memory on that file system) SQLite keeps the rollback journal, which
  // with synchronous=FULL is just as safe, only slower. Switching needs the file to itself for a moment: a second
  // instance opening the same fresh store at the same time waits its turn rather than failing.
  for (int attempt = 0;; ++attempt) {
    rc = Exec(db, "PRAGMA journal_mode=WAL");
    const int primary = rc & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= kBusyTimeoutMs / kWalSwitchPauseMs) break;
    sqlite3_sleep(kWalSwitchPauseMs);
  }
  if (rc != SQLITE_OK) return rc;
  // Closing the last connection may now copy the WAL into the main file and delete it, leaving one file at rest.
  return sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

int CreateSchema(sqlite3* db) {
  int rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  // Another instance may have created the store between our look and this lock: then there is nothing to do.
  int64_t applicationId = 0;
  rc = QueryInt(db, "PRAGMA application_id", applicationId);
  if (rc == SQLITE_OK && applicationId == kApplicationId) return Exec(db, "COMMIT");
  const std::string header = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
  rc = Exec(db, kCreateSchema);
  if (rc == SQLITE_OK) rc = Exec(db, header.c_str());
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}

bool PathTaken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// "<name>.damaged-<timestamp>", or with "-2", "-3"... when that name (or one of its side files) is already there.
fs::path DamagedName(const fs::path& path) {
  const std::string base = path.string() + ".damaged-" + FileTimestamp();
  for (int n = 1;; ++n) {
    fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool taken = PathTaken(candidate);
    for (const char* side : kCarriedSideFiles) taken = taken || PathTaken(WithSuffix(candidate, side));
    if (!taken) return candidate;
  }
}

bool Writable(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// What keeps `file` from being a save file (or one of its side files), or "" when it is one or is not there.
// Nothing is opened: a named pipe would block, and a device must not get side files.
std::string FileProblem(const fs::path& file) {
  struct stat link {};
  if (lstat(file.c_str(), &link) != 0) {
    if (errno == ENOENT) return "";
    return file.string() + " cannot be reached (" + std::strerror(errno) + ")";
  }
  struct stat target {};
  if (stat(file.c_str(), &target) != 0) {
    const int e = errno;
    if (e == ELOOP) return file.string() + " is a loop of symbolic links";
    if (e == ENOENT && S_ISLNK(link.st_mode)) {
      std::error_code ec;
      const fs::path to = fs::read_symlink(file, ec);
      return file.string() + " is a symbolic link to " + (ec ? std::string("a file") : "'" + to.string() + "'") +
             ", which does not exist";
    }
    return file.string() + " cannot be reached (" + std::strerror(e) + ")";
  }
  if (!S_ISREG(target.st_mode)) return file.string() + " is " + KindOf(target.st_mode) + ", not a file";
  return "";
}

// Why `path` cannot hold a save at all, or "" when it can (it is a file, or nothing yet).
std::string PathProblem(const fs::path& path) {
  if (!path.has_filename()) return path.string() + " names a folder (it ends in '/'), not a file";
  if (std::string problem = FileProblem(path); !problem.empty()) return problem;
  if (PathTaken(path) && access(path.c_str(), R_OK) != 0)
    return path.string() + " cannot be read (" + std::strerror(errno) + ")";
  for (const char* side : {"-wal", "-shm", "-journal"})
    if (std::string problem = FileProblem(WithSuffix(path, side)); !problem.empty()) return problem;
  return "";
}

// The file that keeps the store from being written, or "" when nothing does. Checked before SQLite opens
// anything, because a read-only connection would leave side files behind that keep blocking later.
std::string WriteBlocker(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!Writable(path)) return path.string() + " is read-only";
  if (!Writable(folder)) return "its folder " + folder.string() + " cannot be written";
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path file = WithSuffix(path, side);
    if (PathTaken(file) && !Writable(file)) return file.string() + " is read-only";
  }
  return "";
}

// A private copy of a store and its WAL, so that a store the game cannot write is read in full (the WAL holds
// saves not yet in the main file) without SQLite creating or changing anything beside the original.
class ReadOnlyCopy {
 public:
  explicit ReadOnlyCopy(const fs::path& original) {
    // The temporary folder may be on the same full disk; memory (/dev/shm) is the second place.
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    for (const fs::path& place : {ec ? fs::path("/tmp") : temp, fs::path("/dev/shm")}) {
      if (Copy(original, place)) return;
    }
  }
  ~ReadOnlyCopy() { Remove(); }
  ReadOnlyCopy(const ReadOnlyCopy&) = delete;
  ReadOnlyCopy& operator=(const ReadOnlyCopy&) = delete;
  const std::string& error() const { return error_; }
  const fs::path& file() const { return file_; }

 private:
  bool Copy(const fs::path& original, const fs::path& place) {
    Remove();
    std::error_code ec;
    std::string pattern = (place / "save-copy-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error_ = "cannot make a folder for a copy to read in " + place.string();
      return false;
    }
    folder_ = pattern;
    file_ = folder_ / "save.db";
    fs::copy_file(original, file_, ec);
    if (ec) {
      error_ = "cannot copy it to " + place.string() + " to read it: " + ec.message();
      return false;
    }
    const fs::path wal = WithSuffix(original, "-wal");
    if (PathTaken(wal)) fs::copy_file(wal, WithSuffix(file_, "-wal"), ec);
    if (ec) {
      error_ = "cannot copy " + wal.string() + " to " + place.string() + " to read it: " + ec.message();
      return false;
    }
    error_.clear();
    return true;
  }
  void Remove() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    folder_.clear();
  }

  fs::path folder_, file_;
  std::string error_;
};

}  // namespace

SaveStore::SaveStore(fs::path path, Logger& log) : path_(std::move(path)), log_(log) { Open(); }

SaveStore::SaveStore(Logger& log) : log_(log) {}

SaveStore::~SaveStore() {
  if (HasPendingWrites()) Save();
  if (db_) sqlite3_close(db_);
  // Only now: closing any descriptor of the file drops SQLite's own locks on it in this process.
  ReleaseHold();
}

// One instance of the game writes a save at a time. Two that both wrote would each add to the values it read
// at its start, and the last to save would wipe the other's progress. The hold is a flock on the file itself
// (separate from SQLite's byte-range locks), which the kernel drops when the process ends, however it ends.
bool SaveStore::TakeHold(std::string& error) {
  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int e = errno;
    error = IsDiskFull(e) ? DiskFullText(e) : std::string("cannot open it: ") + std::strerror(e);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    close(fd);
    if (e != EWOULDBLOCK) error = std::string("cannot lock it: ") + std::strerror(e);
    return false;
  }
  holdFd_ = fd;
  return true;
}

void SaveStore::ReleaseHold() {
  if (holdFd_ >= 0) close(holdFd_);
  holdFd_ = -1;
}

std::string SaveStore::SaveProblem() const {
  if (CanSave()) return lastSaveError_;
  return writeBlocker_.empty() ? "the store is not open" : writeBlocker_;
}

void SaveStore::Open() {
  using V = Inspection::Verdict;
  const std::string where = path_.string();
  auto fail = [&](const std::string& why) {
    log_.Error("save store " + where + " could not be opened (" + why + "); progress will not be saved");
  };

  if (std::string problem = PathProblem(path_); !problem.empty()) {
    writeBlocker_ = problem;
    return fail(problem);
  }
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) return fail("cannot create its folder: " + ec.message());
  if (PathTaken(path_)) {
    if (std::string blocker = WriteBlocker(path_); !blocker.empty()) return OpenReadOnly(blocker);
  }
  std::string holdError;
  if (!TakeHold(holdError)) {
    if (holdError.empty()) return OpenHeldElsewhere();
    return PathTaken(path_) ? OpenReadOnly(holdError) : fail(holdError);
  }

  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      const std::string why = ErrorText(db, rc);
      sqlite3_close(db);
      return fail(why);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Inspection found = Inspect(db);
    if (found.verdict == V::Ours || found.verdict == V::Empty) {
      rc = Configure(db);
      if (rc == SQLITE_OK && found.verdict == V::Empty) rc = CreateSchema(db);
      // A store that cannot be written (a read-only file, a full disk) still serves what it holds; each Save then
      // fails and says so.
      if (rc != SQLITE_OK)
        log_.Error("save store " + where + " cannot be written (" + ErrorText(db, rc) +
                   "); progress will not be saved");
      db_ = db;
      values_ = std::move(found.values);
      return;
    }
    sqlite3_close(db);
    // A file that could not be read here (a full disk keeps SQLite from making its side files) is still read in
    // full from a copy, and the progress in it shown; only saving is off.
    if (found.verdict == V::Failed) {
      ReleaseHold();
      return OpenReadOnly(found.reason);
    }
    if (attempt > 0) return fail("still damaged after moving the old file aside: " + found.reason);

    // Damaged: move it (and its journal) aside untouched, then start again on a fresh file.
    const fs::path aside = DamagedName(path_);
    fs::rename(path_, aside, ec);
    if (ec) return fail(found.reason + "; could not move it aside: " + ec.message());
    damagedCopy_ = aside;
    log_.Warning("save store " + where + " is damaged (" + found.reason + "); moved it to " + aside.string() +
                 " and starting with a fresh store");
    // A journal left beside the path would otherwise be replayed into the fresh store.
    for (const char* side : kCarriedSideFiles) {
      const fs::path from = WithSuffix(path_, side);
      if (!PathTaken(from)) continue;
      fs::rename(from, WithSuffix(aside, side), ec);
      if (ec) return fail("could not move " + from.string() + " aside: " + ec.message());
    }
    fs::remove(WithSuffix(path_, kIndexSideFile), ec);
    // The hold stayed with the file moved aside; the fresh store needs its own.
    ReleaseHold();
    if (!TakeHold(holdError)) return holdError.empty() ? OpenHeldElsewhere() : fail(holdError);
  }
}

void SaveStore::OpenHeldElsewhere() {
  using V = Inspection::Verdict;
  const std::string where = path_.string();
  writeBlocker_ = "another instance of the game holds it";
  log_.Warning("save store " + where +
               " is in use by another instance of the game: this one reads it but cannot "
               "save progress");
  // SQLite's own locks make this read see the other instance's saves whole, before or after each one.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
  }
  Inspection found = rc == SQLITE_OK ? Inspect(db) : Judged(V::Failed, ErrorText(db, rc));
  sqlite3_close(db);
  if (found.verdict == V::Ours) {
    values_ = std::move(found.values);
  } else if (found.verdict != V::Empty) {
    log_.Error("save store " + where + " could not be read (" + found.reason + ")");
  }
}

void SaveStore::OpenReadOnly(const std::string& blocker) {
  using V = Inspection::Verdict;
  const std::string where = path_.string();
  writeBlocker_ = blocker;
  log_.Error("save store " + where + " cannot be written (" + blocker + "); progress will not be saved");
  ReadOnlyCopy copy(path_);
  if (!copy.error().empty()) {
    log_.Error("save store " + where + " could not be read (" + copy.error() + ")");
    return;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(copy.file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  Inspection found = rc == SQLITE_OK ? Inspect(db) : Judged(V::Failed, ErrorText(db, rc));
  sqlite3_close(db);
  if (found.verdict == V::Ours) {
    values_ = std::move(found.values);
  } else if (found.verdict == V::Damaged) {
    log_.Warning("save store " + where + " is damaged (" + found.reason +
                 "); it cannot be moved aside, so it is left "
                 "as it is and the game starts with an empty store");
  } else if (found.verdict == V::Failed) {
    log_.Error("save store " + where + " could not be read (" + found.reason + ")");
  }
}

int32_t SaveStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
  return defaultValue;
}

std::string SaveStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return defaultValue;
}

void SaveStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }

void SaveStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void SaveStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_.insert(key);
}

bool SaveStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

std::map<std::string, SaveStore::Value> SaveStore::All() const { return values_; }

bool SaveStore::Save() {
  if (path_.empty()) {  // the in-memory store has nowhere to write
    dirty_.clear();
    return true;
  }
  if (dirty_.empty()) return true;
  const std::string kept =
      "kept " + std::to_string(dirty_.size()) + (dirty_.size() == 1 ? " unsaved change" : " unsaved changes");
  if (!db_) {
    log_.Error("could not save " + path_.string() + ": " + SaveProblem() + "; " + kept);
    return false;
  }

  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) {
    Statement upsert(db_, "INSERT OR REPLACE INTO kv (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4)");
    rc = upsert.PrepareResult();
    for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
      sqlite3_stmt* st = upsert.Get();
      const Value& value = values_.at(*key);
      sqlite3_bind_text(st, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
      if (const auto* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(st, 2, kIntRow);
        sqlite3_bind_int(st, 3, *number);
        sqlite3_bind_null(st, 4);
      } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(st, 2, kStringRow);
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      rc = sqlite3_step(st);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string why = ErrorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    log_.Error("could not save " + path_.string() + ": " + why + "; " + kept);
    lastSaveError_ = why;
    return false;
  }
  lastSaveError_.clear();
  dirty_.clear();
  return true;
}

fs::path SaveStore::DefaultPath(const std::string& productId) {
  const fs::path tail = fs::path(productId) / "save.db";
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / tail;

  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  return fs::path(home) / ".local" / "share" / tail;
}

}  // namespace cr
