#pragma once
// Reads the samples of a PCM WAV file (8- or 16-bit, mono or stereo) for an audio backend.
#include <cstdint>
#include <string>
#include <vector>

namespace cr {

struct WavSamples {
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;         // as stored in the file
  std::vector<int16_t> samples;  // interleaved, widened to 16 bits
  int frames() const { return channels > 0 ? static_cast<int>(samples.size() / channels) : 0; }
};

// False, with `error` saying what is wrong with the file, when it cannot be read as such a WAV.
bool DecodeWav(const std::string& file, WavSamples& out, std::string& error);

}  // namespace cr
