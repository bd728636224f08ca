#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace cr {

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool DecodeWav(const std::string& file, WavSamples& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open '" + file + "'";
    return false;
  }
  in.seekg(0, std::ios::end);
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read '" + file + "'";
    return false;
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "'" + file + "' is not a RIFF WAVE file";
    return false;
  }

  const unsigned char* fmt = nullptr;
  size_t fmtBytes = 0;
  const unsigned char* data = nullptr;
  size_t dataBytes = 0;
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    const unsigned char* head = bytes.data() + pos;
    const size_t size = Le32(head + 4);
    const size_t body = pos + 8;
    const size_t available = std::min(size, bytes.size() - body);
    if (std::memcmp(head, "fmt ", 4) == 0 && available >= 16) {
      fmt = head + 8;
      fmtBytes = available;
    }
    if (std::memcmp(head, "data", 4) == 0) {
      data = head + 8;
      dataBytes = available;  // a streamed writer may leave the size open; take what is there
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt) {
    error = "'" + file + "' has no format chunk";
    return false;
  }
  if (!data) {
    error = "'" + file + "' has no data chunk";
    return false;
  }

  uint16_t format = Le16(fmt);
  const int channels = Le16(fmt + 2);
  const int frequency = static_cast<int>(Le32(fmt + 4));
  const int bits = Le16(fmt + 14);
  // The extensible header keeps the real format in the first two bytes of its sub-format GUID.
  if (format == kFormatExtensible && fmtBytes >= 40) format = Le16(fmt + 24);
  if (format != kFormatPcm) {
    error = "'" + file + "' is not PCM (format " + std::to_string(format) + ")";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "'" + file + "' has " + std::to_string(channels) + " channels; only mono and stereo play";
    return false;
  }
  if (bits != 8 && bits != 16) {
    error = "'" + file + "' has " + std::to_string(bits) + "-bit samples; only 8 and 16 bits play";
    return false;
  }
  if (frequency <= 0) {
    error = "'" + file + "' has no sample rate";
    return false;
  }

  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  const size_t frameBytes = bytesPerSample * channels;
  const size_t frames = dataBytes / frameBytes;
  out.channels = channels;
  out.frequency = frequency;
  out.bitsPerSample = bits;
  out.samples.resize(frames * channels);
  if (bits == 16 && std::endian::native == std::endian::little) {
    std::memcpy(out.samples.data(), data, out.samples.size() * sizeof(int16_t));  // already our layout
    return true;
  }
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const unsigned char* p = data + i * bytesPerSample;
    out.samples[i] = bits == 16 ? static_cast<int16_t>(Le16(p)) : static_cast<int16_t>((int(p[0]) - 128) * 256);
  }
  return true;
}

}  // namespace cr
