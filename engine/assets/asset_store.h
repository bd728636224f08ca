#pragma once
// Finds asset files by their asset path ("ui/button.png") in the asset roots, and caches what it loaded.
// Asset paths are relative and may not climb out of a root.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/core/log.h"

namespace cr {

class AssetStore {
 public:
  explicit AssetStore(Logger& log) : log_(log) {}

  void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The file for an asset path, or nullopt (also for absolute paths and paths with ".."). An entry of an
  // earlier root that is there but cannot serve (a folder, a named pipe, a device, a symlink loop, an unreadable
  // file or folder) is named in one warning, once, and the next root is tried.
  std::optional<std::filesystem::path> Resolve(const std::string& assetPath) const;
  // False for an empty or absolute path and for any ".." component: such a path could leave the roots.
  static bool IsSafePath(const std::string& assetPath);
  // Whole text file; nullopt with `error` naming the asset when it is missing or unreadable.
  std::optional<std::string> ReadText(const std::string& assetPath, std::string& error) const;

  // PNG pictures (size read from the header) and WAV sounds (length read from the header).
  // Null with `error` naming the asset when the file is missing or not a readable picture/sound.
  SpritePtr LoadSprite(const std::string& assetPath, std::string& error);
  AudioClipPtr LoadClip(const std::string& assetPath, std::string& error);

 private:
  Logger& log_;
  std::vector<std::filesystem::path> roots_;
  mutable std::mutex namedMutex_;  // scenes load on other threads too
  mutable std::set<std::filesystem::path> namedUnusable_;  // warned about once each
  std::map<std::string, SpritePtr> sprites_;
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace cr
