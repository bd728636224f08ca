#pragma once
// The player's saved progress: 32-bit integers and strings by key, on SQLite.
// Writes stay in memory until Save(), which commits every changed key in one transaction.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/core/log.h"

struct sqlite3;

namespace cr {

class SaveStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  // Opens (or creates) the store at `path`. A file that is not a valid store is renamed to
  // "<path>.damaged-<timestamp>", a warning names both paths, and the store starts empty.
  // A store the game cannot write (the file, its folder, its -wal or -shm read-only, a full disk) is read from a
  // private copy, so nothing beside it changes; the error and each failed Save name the file that blocks writing.
  // One store holds a file at a time (see the hold below): a second store on the same file, in this process or
  // another, reads it in full, says that another instance holds it, and never writes. A path that is not a
  // file (a folder, a device, a dangling link...) is refused with a message saying what it is.
  SaveStore(std::filesystem::path path, Logger& log);
  // A store that lives only in memory (tests, --save none).
  explicit SaveStore(Logger& log);
  ~SaveStore();  // saves pending writes
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  void SetInt(const std::string& key, int32_t value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  // Commits changed keys in one transaction. Returns false (and logs an error) if the disk write failed;
  // the pending writes are kept for the next try.
  bool Save();

  // Every key with its current value (saved or pending), in key order; for the driver's dump.
  std::map<std::string, Value> All() const;
  bool HasPendingWrites() const { return !dirty_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  // Whether a Save can reach the file (an in-memory store always can).
  bool CanSave() const { return path_.empty() || db_ != nullptr; }
  // Why a Save cannot reach the file, or why the last one failed; "" when neither.
  std::string SaveProblem() const;
  // The path a damaged file was moved to when this store opened, if that happened.
  const std::optional<std::filesystem::path>& DamagedCopy() const { return damagedCopy_; }

  // Where the game of this product id keeps its store: $XDG_DATA_HOME/<id>/save.db, else
  // ~/.local/share/<id>/save.db.
  static std::filesystem::path DefaultPath(const std::string& productId);

 private:
  void Open();
  void OpenReadOnly(const std::string& blocker);
  void OpenHeldElsewhere();
  // Takes the file for this store alone; false when another store holds it (or the hold cannot be taken,
  // with `error` saying why).
  bool TakeHold(std::string& error);
  void ReleaseHold();
  void Set(const std::string& key, Value value);

  std::filesystem::path path_;  // empty for the in-memory store
  Logger& log_;
  sqlite3* db_ = nullptr;                // null for the in-memory store, or when the file could not be opened
  std::map<std::string, Value> values_;  // saved values overlaid with pending writes
  std::set<std::string> dirty_;          // keys written since the last successful Save
  std::optional<std::filesystem::path> damagedCopy_;
  std::string writeBlocker_;   // why the store cannot be written ("<file> is read-only"), if known
  std::string lastSaveError_;  // why the last Save failed, "" after one that worked
  int holdFd_ = -1;            // the open file whose flock keeps other instances from writing
};

}  // namespace cr
