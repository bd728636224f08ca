#pragma once
// The header of a RIFF WAVE file: its format and where its samples lie. The asset store reads it for a clip's
// length, the audio decoder before it reads the samples.
#include <cstdint>
#include <istream>
#include <string>

namespace cr {

struct WavHeader {
  uint16_t format = 0;  // 1 for PCM; for the extensible header, its sub-format
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;       // bytes per frame
  uint64_t dataOffset = 0;  // from the start of the file
  uint64_t dataBytes = 0;   // what the file holds: a streamed writer may leave the chunk's size open
};

// Walks the chunks for "fmt " and "data", reading only their headers. False with `error`, to follow the file's
// name ("is not a RIFF WAVE file", "has no format chunk", "has no data chunk"), when they are not there.
bool ReadWavHeader(std::istream& in, WavHeader& out, std::string& error);

}  // namespace cr
