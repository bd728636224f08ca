/*
 * Decodes a PCM file into interleaved 16-bit samples. The header is read and checked first, and
 * `out` stays untouched until every check passes. The sample data is then read in one piece and
 * either copied or converted. Each failure returns false, with the file's name in `error`.
 */
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

#include "engine/assets/wav_header.h"

namespace cr {

namespace {

uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;

}  // namespace

bool DecodeWav(const std::string& file, WavSamples& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open '" + file + "'";
    return false;
  }
  WavHeader header;
  if (!ReadWavHeader(in, header, error)) {
    error = "'" + file + "' " + error;
    return false;
  }
  const int channels = header.channels, frequency = header.frequency, bits = header.bitsPerSample;
  if (header.format != kFormatPcm) {
    error = "'" + file + "' is not PCM (format " + std::to_string(header.format) + ")";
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
  // The checks above leave frameBytes at 1, 2 or 4, never zero. The division drops a trailing
  // partial frame: 10 bytes of 16-bit stereo give 2 frames.
  const size_t frames = static_cast<size_t>(header.dataBytes / frameBytes);
  // Set before the read, so `out` is meaningful only when the function returns true.
  out.channels = channels;
  out.frequency = frequency;
  out.bitsPerSample = bits;
  std::vector<unsigned char> data(frames * frameBytes);
  in.seekg(static_cast<std::streamoff>(header.dataOffset));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    error = "cannot read '" + file + "'";
    return false;
  }
  out.samples.resize(frames * channels);
  if (bits == 16 && std::endian::native == std::endian::little) {
    std::memcpy(out.samples.data(), data.data(), data.size());  // already our layout
    return true;
  }
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const unsigned char* p = data.data() + i * bytesPerSample;
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    out.samples[i] = bits == 16 ? static_cast<int16_t>(Le16(p)) : static_cast<int16_t>((int(p[0]) - 128) * 256);
  }
  return true;
}

}  // namespace cr
