/*
 * Finds assets by relative path in an ordered list of root folders and reads them as text, sprites
 * or sounds. Each reader goes through Resolve, which takes the first root holding a usable file.
 * Sprites and clips are cached under their asset path only after every check has passed, so a
 * failed load is tried again on the next call. A failure comes back as an empty result with the
 * reason in error.
 */
#include "engine/assets/asset_store.h"

#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/assets/sprite_border.h"
#include "engine/assets/wav_header.h"
#include "engine/core/clip.h"
#include "engine/core/text_file.h"

namespace cr {

namespace {

std::string Quoted(const std::string& assetPath) { return "'" + Clip(assetPath) + "'"; }

std::string MissingError(const std::string& assetPath) {
  // Resolve gives the same empty result for a refused path and an absent file, so the path is
  // tested again to choose the message.
  if (!AssetStore::IsSafePath(assetPath))
    return "asset path " + Quoted(assetPath) + " must be relative and may not contain '..'";
  return "missing asset " + Quoted(assetPath);
}

bool HasPngSignature(const std::filesystem::path& file) {
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 8> head{};
  // A file shorter than the eight signature bytes fails the read and so is no PNG.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  return head == kSignature;
}

// Why the file at `candidate` cannot serve as an asset although something is there, or "" when it can serve or
// nothing is there (the usual case in an overlay, which holds only the assets it replaces).
std::string Unusable(const std::filesystem::path& candidate) {
  struct stat st {};
  if (stat(candidate.c_str(), &st) != 0) {
    // Kept in a variable because the lstat below may overwrite errno.
    const int e = errno;
    if (e == ENOENT) {
      // stat follows links, so a link whose target is gone also reports ENOENT. lstat looks at the
      // link itself and tells that case from a plain absence.
      struct stat link {};
      if (lstat(candidate.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return "is a symbolic link to nothing";
      return "";
    }
    if (e == ELOOP) return "is a loop of symbolic links";
    return std::string("cannot be reached (") + std::strerror(e) + ")";
  }
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (access(candidate.c_str(), R_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  return "";
}

}  // namespace

bool AssetStore::IsSafePath(const std::string& assetPath) {
  if (assetPath.empty()) return false;
  std::filesystem::path p(assetPath);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Whole parts are compared, so "a..b/c" passes, while "a/../b" is refused even though it would
  // stay inside the root.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> AssetStore::Resolve(const std::string& assetPath) const {
  if (!IsSafePath(assetPath)) return std::nullopt;
  for (const auto& root : roots_) {
    std::filesystem::path candidate = root / assetPath;
    const std::string why = Unusable(candidate);
    if (why.empty()) {
      std::error_code ec;
      // An empty reason means either usable or absent, so this test separates the two; an absent
      // file moves on to the next root without a warning.
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
      continue;
    }
    std::lock_guard lock(namedMutex_);
    // insert reports true only the first time a candidate is added, so each unusable file is
    // warned about once per store, however often it is asked for. The lock covers the set and the
    // log call together.
    if (namedUnusable_.insert(candidate).second)
      log_.Warning("asset " + Quoted(assetPath) + ": " + candidate.string() + " " + why + "; looking in the next folder");
  }
  return std::nullopt;
}

std::optional<std::string> AssetStore::ReadText(const std::string& assetPath, std::string& error) const {
  auto file = Resolve(assetPath);
  if (!file) {
    error = MissingError(assetPath);
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> text = ReadTextFile(*file, why);
  if (!text) error = "cannot read asset " + Quoted(assetPath) + ": " + why;
  return text;
}

SpritePtr AssetStore::LoadSprite(const std::string& assetPath, std::string& error) {
  // A hit returns the shared object already loaded without looking at the disk, so a file changed
  // later is not noticed.
  if (auto it = sprites_.find(assetPath); it != sprites_.end()) return it->second;
  auto file = Resolve(assetPath);
  if (!file) {
    error = MissingError(assetPath);
    return nullptr;
  }
  int width = 0, height = 0, components = 0;
  // stbi_info also accepts other formats such as JPEG, so the signature is what holds sprites to
  // PNG. Only the header is needed for the size; no pixels are decoded here.
  if (!HasPngSignature(*file) || !stbi_info(file->c_str(), &width, &height, &components)) {
    error = "asset " + Quoted(assetPath) + " is not a PNG picture";
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = assetPath;
  sprite->file = file->string();
  sprite->width = width;
  sprite->height = height;
  // A border error returns before the sprite enters the cache, so a half-filled one is never
  // handed out later.
  if (!ReadSpriteBorder(*file, assetPath, *sprite, error)) return nullptr;
  sprites_.emplace(assetPath, sprite);
  return sprite;
}

AudioClipPtr AssetStore::LoadClip(const std::string& assetPath, std::string& error) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
  auto file = Resolve(assetPath);
  if (!file) {
    error = MissingError(assetPath);
    return nullptr;
  }
  // Only the header is read here; the samples wait for the audio backend.
  std::ifstream in(*file, std::ios::binary);
  WavHeader info;
  std::string why;
  // Zero or negative values are refused here because the length below divides by blockAlign and
  // frequency.
  if (!in || !ReadWavHeader(in, info, why) || info.channels <= 0 || info.frequency <= 0 || info.blockAlign <= 0) {
    error = "asset " + Quoted(assetPath) + " is not a WAV sound";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = assetPath;
  clip->file = file->string();
  clip->channels = info.channels;
  clip->frequency = info.frequency;
  // Bytes over blockAlign gives sample frames, and frames over frequency gives seconds: 176400
  // bytes at 4 per frame is 44100 frames, or 1 second at 44100 Hz.
  clip->length = static_cast<float>(static_cast<double>(info.dataBytes / info.blockAlign) / info.frequency);
  clips_.emplace(assetPath, clip);
  return clip;
}

}  // namespace cr
