#pragma once
// Small component types and helpers shared by the scene-data tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/handler.h"
#include "engine/scene/prefab.h"
#include "tests/support/temp_dir.h"

namespace crtest {

// One field of every kind, handlers of every argument kind, and a trail of its hooks in the log.
struct Probe : cr::Component {
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  std::string label = "default";
  cr::Vector2 size{0, 0};
  cr::Vector3 offset{0, 0, 0};
  cr::Color tint;
  cr::Curve curve;
  cr::SpritePtr sprite;
  cr::AudioClipPtr clip;
  cr::PrefabPtr spawn;
  cr::Ref<cr::GameObject> target;
  cr::Ref<Probe> peer;
  cr::HandlerList onClick;
  std::vector<cr::Ref<cr::GameObject>> waypoints;
  std::vector<int> numbers;

  // What the handlers and hooks saw.
  int pause = -1;
  int hits = 0;
  bool toggled = false;
  std::string said;
  int awakeCount = 0;
  float speedAtAwake = 0;
  int updates = 0;

  void Awake() override {
    ++awakeCount;
    speedAtAwake = speed;
    context().log.Info("awake " + gameObject().name);
  }
  void Update() override { ++updates; }
  void OnDestroy() override { context().log.Info("destroyed " + gameObject().name); }

  void SetPause(int v) { pause = v; }
  void Hit() { ++hits; }
  void SetSpeed(float v) { speed = v; }
  void Toggle(bool v) { toggled = v; }
  void Say(const std::string& v) { said = v; }
};

// Registered but with nothing to set.
struct Marker : cr::Component {};

// A C++ component nobody registered.
struct Unlisted : cr::Component {};

inline void RegisterTestTypes(cr::TypeRegistry& types) {
  types.Register<Probe>("Probe")
      .CR_FIELD(flag)
      .CR_FIELD(count)
      .CR_FIELD(speed)
      .CR_FIELD(label)
      .CR_FIELD(size)
      .CR_FIELD(offset)
      .CR_FIELD(tint)
      .CR_FIELD(curve)
      .CR_FIELD(sprite)
      .CR_FIELD(clip)
      .CR_FIELD(spawn)
      .CR_FIELD(target)
      .CR_FIELD(peer)
      .CR_FIELD(onClick)
      .CR_FIELD(waypoints)
      .CR_FIELD(numbers)
      .CR_HANDLER(SetPause)
      .CR_HANDLER(Hit)
      .CR_HANDLER(SetSpeed)
      .CR_HANDLER(Toggle)
      .CR_HANDLER(Say);
  types.Register<Marker>("Marker");
}

inline std::filesystem::path FixtureRoot() { return CR_TEST_FIXTURES; }

// A runtime whose assets come from `roots` (searched in order), with the test types and the game's layers.
inline std::unique_ptr<cr::Runtime> MakeRuntime(std::vector<std::filesystem::path> roots) {
  cr::RuntimeConfig config;
  config.assetRoots = std::move(roots);
  config.echoLog = false;
  auto runtime = std::make_unique<cr::Runtime>(std::move(config));
  RegisterTestTypes(runtime->types);
  runtime->project.layers = {"Default",    "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                             "Characters", "Bike"};
  return runtime;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  WriteBytes(path, bytes);
}

inline void PutBe32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
}
inline void PutLe32(std::string& s, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
}
inline void PutLe16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The head of a PNG file: signature and IHDR are all a size check reads.
inline std::string PngHeader(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr = "IHDR";
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  PutBe32(png, 13);
  png += ihdr;
  PutBe32(png, Crc32(ihdr));
  png += std::string("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12);
  return png;
}

struct WavShape {
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  uint32_t frames = 44100;
  bool listChunkFirst = false;  // an odd-sized chunk before "fmt "
  bool openEndedData = false;   // data size left at 0xFFFFFFFF, as streamed writers do
};

inline std::string Wav(const WavShape& w) {
  const uint16_t blockAlign = static_cast<uint16_t>(w.channels * w.bits / 8);
  const uint32_t dataBytes = w.frames * blockAlign;
  std::string body = "WAVE";
  if (w.listChunkFirst) {
    body += "LIST";
    PutLe32(body, 3);
    body += std::string("abc\0", 4);  // 3 bytes plus the pad byte
  }
  body += "fmt ";
  PutLe32(body, 16);
  PutLe16(body, 1);
  PutLe16(body, w.channels);
  PutLe32(body, w.rate);
  PutLe32(body, w.rate * blockAlign);
  PutLe16(body, blockAlign);
  PutLe16(body, w.bits);
  body += "data";
  PutLe32(body, w.openEndedData ? 0xffffffffu : dataBytes);
  body += std::string(dataBytes, '\0');
  std::string out = "RIFF";
  PutLe32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// The generated art the good fixture scene names.
inline void WriteFixtureArt(const std::filesystem::path& root) {
  WriteFile(root / "ui/button.png", PngHeader(64, 32));
  WriteFile(root / "sounds/beep.wav", Wav({1, 8000, 16, 4000}));
}

}  // namespace crtest
