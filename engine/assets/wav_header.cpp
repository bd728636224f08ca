/*
 * Finds the format and the sample data of a RIFF WAVE stream by hopping from chunk to chunk. The
 * two chunks may come in either order, and the walk ends once both are found. The stream must be
 * seekable, because the file size comes from seeking to its end. After a failure the output may be
 * partly filled.
 */
#include "engine/assets/wav_header.h"

#include <algorithm>
#include <cstring>

namespace cr {

namespace {

// Assembles the value byte by byte, so the host's byte order does not matter: 44 AC 00 00 (hex)
// gives 44100.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool ReadWavHeader(std::istream& in, WavHeader& out, std::string& error) {
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  const uint64_t fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
  in.seekg(0);
  unsigned char riff[12];
  if (fileSize < 12 || !in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "is not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false, haveData = false;
  for (uint64_t pos = 12; !(haveFormat && haveData) && pos + 8 <= fileSize;) {
    unsigned char head[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    const uint64_t size = Le32(head + 4);
    const uint64_t body = pos + 8;
    // The loop condition keeps body within the file, so the subtraction cannot wrap. A data chunk
    // claiming 5000 bytes at offset 44 of a 1044-byte file yields 1000.
    const uint64_t available = std::min(size, fileSize - body);
    if (std::memcmp(head, "fmt ", 4) == 0 && available >= 16 && !haveFormat) {
      unsigned char fmt[40] = {};
      const size_t want = static_cast<size_t>(std::min<uint64_t>(available, sizeof fmt));
      if (!in.read(reinterpret_cast<char*>(fmt), static_cast<std::streamsize>(want))) break;
      out.format = Le16(fmt);
      out.channels = Le16(fmt + 2);
      out.frequency = static_cast<int>(Le32(fmt + 4));
      out.blockAlign = Le16(fmt + 12);
      out.bitsPerSample = Le16(fmt + 14);
      // The extensible header keeps the real format in the first two bytes of its sub-format GUID.
      if (out.format == kFormatExtensible && want >= 40) out.format = Le16(fmt + 24);
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
      out.dataOffset = body;
      out.dataBytes = available;
      haveData = true;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "has no format chunk";
    return false;
  }
  if (!haveData) {
    error = "has no data chunk";
    return false;
  }
  return true;
}

}  // namespace cr
