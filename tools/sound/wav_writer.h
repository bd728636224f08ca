#pragma once
// Writes a Buffer as a 16-bit PCM WAV file.
#include <filesystem>
#include <string>

#include "tools/sound/dsp.h"

namespace snd {

// Samples are clamped to [-1, 1] and rounded. Writes to a temporary name and renames, so a build that stops
// midway never leaves a half-written sound behind. False with `error` set on failure.
bool WriteWav16(const std::filesystem::path& file, const Buffer& buffer, int rate, std::string& error);

}  // namespace snd
