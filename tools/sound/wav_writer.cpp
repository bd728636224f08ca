/*
 * Builds the whole WAV image in memory, header first and then the samples, and writes it in one go
 * under a temporary name before renaming it into place.
 */
#include "tools/sound/wav_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace snd {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order.
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool WriteWav16(const std::filesystem::path& file, const Buffer& buffer, int rate, std::string& error) {
  const uint32_t dataBytes = static_cast<uint32_t>(buffer.samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(buffer.channels);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out the file's first 8 bytes: 100 samples give 200 data bytes, 236 here
  // and a 244-byte file.
  Put32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, channels);
  Put32(bytes, static_cast<uint32_t>(rate));
  Put32(bytes, static_cast<uint32_t>(rate) * channels * 2);
  Put16(bytes, static_cast<uint16_t>(channels * 2));
  Put16(bytes, 16);
  bytes += "data";
  Put32(bytes, dataBytes);
  for (float s : buffer.samples) {
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    // A sample of -1.0 becomes -32767, which the unsigned cast keeps as 0x8001, stored as 01 80.
    Put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
  }

  std::filesystem::path temp = file;
  // Appended to the full name, so a.wav becomes a.wav.part in the same directory.
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace snd
