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
  // A store the game cannot write (the file, its folder, its -wal or -shm read-only) is read from a private
  // copy, so nothing beside it changes; the error and each failed Save name the file that blocks writing.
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
  // The path a damaged file was moved to when this store opened, if that happened.
  const std::optional<std::filesystem::path>& DamagedCopy() const { return damagedCopy_; }

  // Where the game of this product id keeps its store: $XDG_DATA_HOME/<id>/save.db, else
  // ~/.local/share/<id>/save.db.
  static std::filesystem::path DefaultPath(const std::string& productId);

 private:
  void Open();
  void OpenReadOnly(const std::string& blocker);
  void Set(const std::string& key, Value value);

  std::filesystem::path path_;  // empty for the in-memory store
  Logger& log_;
  sqlite3* db_ = nullptr;                // null for the in-memory store, or when the file could not be opened
  std::map<std::string, Value> values_;  // saved values overlaid with pending writes
  std::set<std::string> dirty_;          // keys written since the last successful Save
  std::optional<std::filesystem::path> damagedCopy_;
  std::string writeBlocker_;  // why the store cannot be written ("<file> is read-only"), if known
};

}  // namespace cr
