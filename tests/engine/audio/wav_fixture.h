#pragma once
// WAV files made on the spot for the audio tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace crtest {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A RIFF WAVE file with a plain 16-byte format chunk; `samples` are stored in `bits` bits each.
inline std::string WavBytes(int channels, int rate, int bits, const std::vector<int>& samples, int format = 1) {
  std::string data;
  for (int s : samples) PutLe(data, static_cast<uint32_t>(bits == 8 ? s + 128 : s), bits / 8);
  std::string out = "RIFF";
  PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, static_cast<uint32_t>(format), 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  out += "data";
  PutLe(out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// A mono 16-bit sine at half scale, a whole number of cycles long so it loops cleanly.
inline void WriteSine(const std::filesystem::path& file, double seconds, double hz = 441, int rate = 44100) {
  std::vector<int> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int>(std::lround(16000 * std::sin(6.283185307179586 * hz * double(i) / rate)));
  std::filesystem::create_directories(file.parent_path());
  WriteBytes(file, WavBytes(1, rate, 16, samples));
}

}  // namespace crtest
