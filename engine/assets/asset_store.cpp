#include "engine/assets/asset_store.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/assets/sprite_border.h"
#include "engine/core/clip.h"
#include "engine/core/text_file.h"

namespace cr {

namespace {

std::string Quoted(const std::string& assetPath) { return "'" + Clip(assetPath) + "'"; }

std::string MissingError(const std::string& assetPath) {
  if (!AssetStore::IsSafePath(assetPath))
    return "asset path " + Quoted(assetPath) + " must be relative and may not contain '..'";
  return "missing asset " + Quoted(assetPath);
}

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

struct WavInfo {
  int channels = 0;
  int rate = 0;
  float length = 0;
};

// Walks the RIFF chunks for "fmt " and "data"; the samples themselves are left for the audio backend.
bool ReadWavHeader(const std::filesystem::path& file, WavInfo& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
  in.seekg(0);

  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return false;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

  bool haveFmt = false, haveData = false;
  uint16_t blockAlign = 0;
  uint64_t dataBytes = 0;
  uint64_t pos = 12;
  while (!(haveFmt && haveData) && pos + 8 <= fileSize) {
    unsigned char head[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    const uint64_t size = Le32(head + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > fileSize) return false;
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      out.channels = Le16(fmt + 2);
      out.rate = static_cast<int>(Le32(fmt + 4));
      blockAlign = Le16(fmt + 12);
      haveFmt = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // Streamed writers leave the size open (0xFFFFFFFF): count what is really there.
      dataBytes = std::min<uint64_t>(size, fileSize - body);
      haveData = true;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt || !haveData || out.channels <= 0 || out.rate <= 0 || blockAlign == 0) return false;
  out.length = static_cast<float>(static_cast<double>(dataBytes / blockAlign) / out.rate);
  return true;
}

bool HasPngSignature(const std::filesystem::path& file) {
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 8> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  return head == kSignature;
}

}  // namespace

bool AssetStore::IsSafePath(const std::string& assetPath) {
  if (assetPath.empty()) return false;
  std::filesystem::path p(assetPath);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> AssetStore::Resolve(const std::string& assetPath) const {
  if (!IsSafePath(assetPath)) return std::nullopt;
  for (const auto& root : roots_) {
    std::filesystem::path candidate = root / assetPath;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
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
  if (auto it = sprites_.find(assetPath); it != sprites_.end()) return it->second;
  auto file = Resolve(assetPath);
  if (!file) {
    error = MissingError(assetPath);
    return nullptr;
  }
  int width = 0, height = 0, components = 0;
  if (!HasPngSignature(*file) || !stbi_info(file->c_str(), &width, &height, &components)) {
    error = "asset " + Quoted(assetPath) + " is not a PNG picture";
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = assetPath;
  sprite->file = file->string();
  sprite->width = width;
  sprite->height = height;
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
  WavInfo info;
  if (!ReadWavHeader(*file, info)) {
    error = "asset " + Quoted(assetPath) + " is not a WAV sound";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = assetPath;
  clip->file = file->string();
  clip->channels = info.channels;
  clip->frequency = info.rate;
  clip->length = info.length;
  clips_.emplace(assetPath, clip);
  return clip;
}

}  // namespace cr
