#pragma once
// The file of the player's settings: $XDG_CONFIG_HOME/<id>/settings.json (else ~/.config/<id>/), one JSON
// object, a name per setting (the table in player_settings.cpp). Loses nothing of what the player wrote:
// - a file that is not a JSON object is moved to "<file>.damaged-<timestamp>" (the log names both) and the
//   game starts with the defaults;
// - a bad value is named in one log line, its setting keeps its default, and the value stays in the file
//   until the player changes that setting;
// - names the game does not know (a newer version's settings) are kept as they are;
// - a file that cannot be read is left alone and never written over.
// Writes go to a temporary file renamed over the old one, so a crash leaves the old file or the new one.
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/settings/player_settings.h"

namespace cr {

class SettingsFile {
 public:
  // An empty path keeps the settings in memory only.
  SettingsFile(std::filesystem::path path, Logger& log);

  // Fills `settings` from the file; settings the file does not give keep their value.
  void Load(PlayerSettings& settings);
  // Writes the settings when they differ from the file's. False (and one error line) when it cannot.
  bool Save(const PlayerSettings& settings);

  const std::filesystem::path& path() const { return path_; }
  // The path a damaged file was moved to by Load, or empty.
  const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

  // $XDG_CONFIG_HOME/<id>/settings.json, else ~/.config/<id>/settings.json; empty when neither is set.
  static std::filesystem::path DefaultPath(const std::string& productId);

 private:
  std::filesystem::path path_;
  Logger& log_;
  nlohmann::json contents_ = nlohmann::json::object();  // the file as read, then as last written
  PlayerSettings written_;           // the values the file holds now
  std::set<std::string> badValues_;  // settings whose value in the file could not be read
  bool writable_ = true;
  std::filesystem::path damagedCopy_;
};

}  // namespace cr
