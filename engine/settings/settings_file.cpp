/*
 * Reads the player's settings from a JSON file and writes them back without losing what the file
 * held beyond them. Load comes first: it records the file's contents and the values Save compares
 * against. A file that cannot be read turns saving off, while one that does not parse is moved
 * aside so that a new one can take its place.
 */
#include "engine/settings/settings_file.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "engine/core/timestamp.h"

namespace cr {

namespace fs = std::filesystem;

namespace {

fs::path DamagedName(const fs::path& path) {
  const std::string base = path.string() + ".damaged-" + FileTimestamp();
  std::error_code ec;
  // Names taken within the same timestamp get -2, -3 and so on. symlink_status makes a dangling
  // link count as taken.
  for (int n = 1;; ++n) {
    fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

}  // namespace

SettingsFile::SettingsFile(fs::path path, Logger& log) : path_(std::move(path)), log_(log) {}

fs::path SettingsFile::DefaultPath(const std::string& productId) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / productId / "settings.json";
  // An empty HOME is skipped, as it would give a path relative to the working directory.
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config" / productId / "settings.json";
  return {};
}

void SettingsFile::Load(PlayerSettings& settings) {
  // Set before the early returns, so a first start with unchanged defaults writes no file.
  written_ = settings;
  if (path_.empty()) return;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path_, ec))) return;  // a first start
  std::string why;
  auto text = ReadTextFile(path_, why);
  if (!text) {
    writable_ = false;
    log_.Error("settings " + path_.string() + ": " + why + "; using the defaults and leaving the file alone");
    return;
  }
  auto parsed = ParseJson(*text, path_.string(), why);
  if (parsed && !parsed->is_object()) why = path_.string() + ": must be a JSON object of settings";
  if (!parsed || !parsed->is_object()) {
    const fs::path aside = DamagedName(path_);
    fs::rename(path_, aside, ec);
    // The damaged file is still in place, and a save would overwrite the only copy.
    if (ec) {
      writable_ = false;
      log_.Error(why + "; could not move it aside (" + ec.message() + "), so it is left alone");
      return;
    }
    damagedCopy_ = aside;
    log_.Warning(why + "; moved it to " + aside.string() + " and using the defaults");
    return;
  }
  // Kept whole, so keys that no row knows are written back by Save.
  contents_ = std::move(*parsed);
  for (const SettingField& field : PlayerSettingFields()) {
    auto it = contents_.find(field.name);
    if (it == contents_.end()) continue;
    if (!field.read(*it, settings, why)) {
      badValues_.insert(field.name);
      log_.Warning("settings " + path_.string() + ": " + field.name + ": " + why + "; using the default");
    }
  }
  written_ = settings;
}

bool SettingsFile::Save(const PlayerSettings& settings) {
  if (path_.empty() || !writable_) return path_.empty();
  std::error_code ec;
  if (settings == written_) return true;
  // Works on a copy: after a failed write the recorded state is unchanged, and the next Save tries
  // again.
  nlohmann::json next = contents_;
  for (const SettingField& field : PlayerSettingFields()) {
    // A value the game could not read stays as the player wrote it until the setting changes here.
    if (badValues_.count(field.name) && field.same(settings, written_)) continue;
    field.write(settings, next[field.name]);
  }
  fs::create_directories(path_.parent_path(), ec);
  // In the same folder as the target, so the rename replaces the old file in one step and a failed
  // write never touches it.
  const fs::path temporary = path_.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << next.dump(2) << "\n";
    // Closed before the check, since buffered output may fail only when it is flushed.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      log_.Error("settings " + path_.string() + ": cannot be written; the settings of this run are not kept");
      return false;
    }
  }
  fs::rename(temporary, path_, ec);
  if (ec) {
    fs::remove(temporary, ec);
    log_.Error("settings " + path_.string() + ": cannot be replaced (" + ec.message() + ")");
    return false;
  }
  // Must run before written_ is updated, or no setting would count as changed.
  for (const SettingField& field : PlayerSettingFields())
    if (!field.same(settings, written_)) badValues_.erase(field.name);
  contents_ = std::move(next);
  written_ = settings;
  return true;
}

}  // namespace cr
